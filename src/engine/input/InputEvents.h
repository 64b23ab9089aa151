#pragma once
// The queue between the platform and Input. The window's event pump (through InputFromSdl) and
// headless tests push events at any time; the input subsystem applies them at the start of the
// next frame, in order. Positions are pixels, origin bottom-left. Every transition stays visible
// for at least one frame: a press and release in the same frame show as a press this frame and a
// release the next. A full queue drops new events with a warning.
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"

namespace kx {

class InputEvents {
public:
    static constexpr int kCapacity = 512;

    // `finger` names the finger for its later events; Input reports its own small fingerId.
    static void PushTouchDown(std::int64_t finger, Vector2 pixels);
    static void PushTouchMove(std::int64_t finger, Vector2 pixels);
    static void PushTouchUp(std::int64_t finger, Vector2 pixels);  // non-finite: where it is
    static void PushTouchCancel(std::int64_t finger);
    // Buttons 0 (left), 1 (right), 2 (middle); others are refused with an error.
    static void PushMouseButton(int button, bool down, Vector2 pixels);
    static void PushMouseMove(Vector2 pixels);
    static void PushMouseWheel(Vector2 delta);
    static void PushKey(KeyCode key, bool down);
    // The window lost focus: touches are cancelled, keys and buttons released.
    static void PushFocusLost();

    static int pendingCount();
};

}  // namespace kx

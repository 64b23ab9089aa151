/*
 * Turns each kind of input into an InputSubsystem::Event and queues it, refusing bad values at
 * this point because the subsystem applies events without checking most of them again. Events
 * without a button or key go through the local Push helper; the button and key calls fill in their
 * own. Nothing here touches the frame's state, which changes when the subsystem drains the queue.
 */
#include "engine/input/InputEvents.h"

#include <cmath>
#include <string>

#include "engine/core/Logger.h"
#include "engine/input/InputSubsystem.h"

namespace kx {

namespace {

using Type = InputSubsystem::EventType;

bool Finite(Vector2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

bool CheckPosition(Vector2 p, const char* what) {
    if (Finite(p)) return true;
    Logger::Error(std::string("Input: ") + what + " needs a finite position; the event is dropped");
    return false;
}

// Leaves button, key and down at their defaults, so it suits only events that read none of them.
void Push(Type type, std::int64_t finger, Vector2 p, bool hasPosition = true) {
    InputSubsystem::Event e;
    e.type = type;
    e.finger = finger;
    e.position = p;
    e.hasPosition = hasPosition;
    InputSubsystem::Instance().Push(e);
}

}  // namespace

void InputEvents::PushTouchDown(std::int64_t finger, Vector2 p) {
    if (CheckPosition(p, "a touch")) Push(Type::TouchDown, finger, p);
}

void InputEvents::PushTouchMove(std::int64_t finger, Vector2 p) {
    if (CheckPosition(p, "a touch move")) Push(Type::TouchMove, finger, p);
}

// A bad position does not drop this event as it does a down or a move: without the up, the touch
// would stay held.
void InputEvents::PushTouchUp(std::int64_t finger, Vector2 p) {
    if (Finite(p))
        Push(Type::TouchUp, finger, p);
    else
        Push(Type::TouchUp, finger, {0, 0}, false);  // lifted where it was
}

void InputEvents::PushTouchCancel(std::int64_t finger) { Push(Type::TouchCancel, finger, {0, 0}, false); }

void InputEvents::PushMouseButton(int button, bool down, Vector2 p) {
    // Apply uses the button as an array index, so a value outside 0 to 2 must not reach the queue.
    if (button < 0 || button >= InputSubsystem::kMouseButtons) {
        Logger::Error("Input: mouse button " + std::to_string(button) + " is not tracked (0 left, 1 right, 2 middle)");
        return;
    }
    if (!CheckPosition(p, "a mouse button")) return;
    InputSubsystem::Event e;
    e.type = Type::MouseButton;
    e.button = button;
    e.down = down;
    e.position = p;
    InputSubsystem::Instance().Push(e);
}

void InputEvents::PushMouseMove(Vector2 p) {
    if (CheckPosition(p, "a mouse move")) Push(Type::MouseMove, 0, p);
}

void InputEvents::PushMouseWheel(Vector2 delta) {
    // The delta travels in the event's position field. One NaN would spoil the whole frame's
    // scroll sum, hence the check.
    if (CheckPosition(delta, "a mouse wheel step")) Push(Type::MouseWheel, 0, delta);
}

void InputEvents::PushKey(KeyCode key, bool down) {
    if (key == KeyCode::None || static_cast<int>(key) >= kKeyCodeCount) {
        Logger::Error("Input: unknown key code " + std::to_string(static_cast<int>(key)));
        return;
    }
    InputSubsystem::Event e;
    e.type = Type::Key;
    e.key = key;
    e.down = down;
    InputSubsystem::Instance().Push(e);
}

void InputEvents::PushFocusLost() { Push(Type::FocusLost, 0, {0, 0}, false); }

// Includes events the last FrameBegin put off, not just those pushed since.
int InputEvents::pendingCount() { return InputSubsystem::Instance().pendingCount(); }

}  // namespace kx

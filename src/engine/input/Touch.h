#pragma once
// One finger on the screen, as seen in the current frame. Positions are pixels with the origin at
// the bottom-left corner of the screen (y up).
#include "engine/core/Math.h"

namespace kx {

enum class TouchPhase {
    Began,       // down this frame (a move in the same frame keeps it Began, at the newer position)
    Moved,       // moved since last frame
    Stationary,  // held still
    Ended,       // lifted this frame; gone next frame
    Canceled,    // taken away by the system (focus loss); gone next frame
};

// What produced the touch: a finger, the left mouse button, the Space key or a gamepad's A button
// (the last two press at the centre of the screen).
enum class TouchSource { Finger, Mouse, Keyboard, Gamepad };

struct Touch {
    int fingerId = -1;  // small number, unique among the touches of the frame; reused after release
    TouchPhase phase = TouchPhase::Canceled;
    Vector2 position{0, 0};
    Vector2 deltaPosition{0, 0};  // since last frame; 0 in the frame it began
    TouchSource source = TouchSource::Finger;
};

}  // namespace kx

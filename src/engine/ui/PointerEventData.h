#pragma once
// What a pointer handler is told. Positions are viewport pixels (origin bottom-left, y up), the
// space of the canvases; touches are mapped into it from Input's drawable pixels.
#include "engine/core/Math.h"

namespace kx {

class GameObject;

struct PointerEventData {
    int pointerId = 0;                   // the touch's fingerId
    Vector2 position{0, 0};              // now
    Vector2 delta{0, 0};                 // since the previous frame
    Vector2 pressPosition{0, 0};         // where the pointer went down
    GameObject* pointerEnter = nullptr;  // object of the graphic under the pointer (null: none)
    GameObject* pointerPress = nullptr;  // object that took the press (down / up / click)
    GameObject* pointerDrag = nullptr;   // object that takes the drag
    bool dragging = false;
    bool eligibleForClick = false;  // false once a drag took the pointer away from the press
};

}  // namespace kx

#pragma once
// Implement on a UI component to hear when a dragging pointer moved (once a frame at most).
// The event system calls every enabled handler on the nearest object, from the hit graphic's up.
#include "engine/ui/PointerEventData.h"

namespace kx {

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& data) = 0;
};

}  // namespace kx

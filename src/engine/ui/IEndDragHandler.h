#pragma once
// Implement on a UI component to hear when a dragging pointer was lifted.
// The event system calls every enabled handler on the nearest object, from the hit graphic's up.
#include "engine/ui/PointerEventData.h"

namespace kx {

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& data) = 0;
};

}  // namespace kx

#pragma once
// Implement on a UI component to hear when a pointer that went down on the object moved past
// EventSystem::dragThreshold. The event system calls every enabled handler on the nearest object, from the hit
// graphic's up.
#include "engine/ui/PointerEventData.h"

namespace kx {

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& data) = 0;
};

}  // namespace kx

#pragma once
// Implement on a UI component to hear when the pointer went down on the object (or a child without its own handler).
// The event system calls every enabled handler on the nearest object, from the hit graphic's up.
#include "engine/ui/PointerEventData.h"

namespace kx {

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};

}  // namespace kx

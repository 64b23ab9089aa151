#pragma once
// Implement on a UI component to hear when the pointer that went down on the object is lifted, wherever it is now.
// The event system calls every enabled handler on the nearest object, from the hit graphic's up.
#include "engine/ui/PointerEventData.h"

namespace kx {

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};

}  // namespace kx

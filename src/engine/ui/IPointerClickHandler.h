#pragma once
// Implement on a UI component to hear when down and up on the same object, with no drag taking the pointer in between.
// The event system calls every enabled handler on the nearest object, from the hit graphic's up.
#include "engine/ui/PointerEventData.h"

namespace kx {

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

}  // namespace kx

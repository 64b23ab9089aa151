#pragma once
// Implement on a UI component to hear when a pressed pointer moves onto the object or one of its children.
// Sent to every object it newly covers, from the hit graphic's object up to the canvas.
#include "engine/ui/PointerEventData.h"

namespace kx {

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& data) = 0;
};

}  // namespace kx

#pragma once
// Implement on a UI component to hear when a pressed pointer leaves the object and its children, or is lifted.
// Sent to every object it no longer covers, from the deepest up.
#include "engine/ui/PointerEventData.h"

namespace kx {

class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& data) = 0;
};

}  // namespace kx

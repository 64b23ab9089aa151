#pragma once
// The pointer events an EventTrigger relays.

namespace kx {

enum class EventTriggerType {
    PointerEnter,
    PointerExit,
    PointerDown,
    PointerUp,
    PointerClick,
    BeginDrag,
    Drag,
    EndDrag
};

}  // namespace kx

#pragma once
// Relays pointer events to callbacks, for objects that are not buttons (a touch area that starts
// a drag, a picture that shrinks while held). Callbacks of a type run in the order they were
// added. A copy made by Instantiate keeps the callbacks, and with them what they captured.
#include <vector>

#include "engine/core/Component.h"
#include "engine/tween/InlineFunction.h"
#include "engine/ui/EventTriggerType.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerUpHandler.h"

namespace kx {

class EventTrigger final : public Cloneable<EventTrigger>,
                           public IPointerEnterHandler,
                           public IPointerExitHandler,
                           public IPointerDownHandler,
                           public IPointerUpHandler,
                           public IPointerClickHandler,
                           public IBeginDragHandler,
                           public IDragHandler,
                           public IEndDragHandler {
public:
    // Captures up to 48 bytes, copyable (the callback is copied before it runs, so it may add
    // or clear listeners).
    using Callback = InlineFunction<void(const PointerEventData&), 48>;

    void AddListener(EventTriggerType type, Callback callback);
    void RemoveListeners(EventTriggerType type);
    void Clear() { entries_.clear(); }
    int listenerCount(EventTriggerType type) const;

    void OnPointerEnter(const PointerEventData& d) override { Raise(EventTriggerType::PointerEnter, d); }
    void OnPointerExit(const PointerEventData& d) override { Raise(EventTriggerType::PointerExit, d); }
    void OnPointerDown(const PointerEventData& d) override { Raise(EventTriggerType::PointerDown, d); }
    void OnPointerUp(const PointerEventData& d) override { Raise(EventTriggerType::PointerUp, d); }
    void OnPointerClick(const PointerEventData& d) override { Raise(EventTriggerType::PointerClick, d); }
    void OnBeginDrag(const PointerEventData& d) override { Raise(EventTriggerType::BeginDrag, d); }
    void OnDrag(const PointerEventData& d) override { Raise(EventTriggerType::Drag, d); }
    void OnEndDrag(const PointerEventData& d) override { Raise(EventTriggerType::EndDrag, d); }

private:
    struct Entry {
        EventTriggerType type;
        Callback callback;
    };
    void Raise(EventTriggerType type, const PointerEventData& data);

    std::vector<Entry> entries_;
};

}  // namespace kx

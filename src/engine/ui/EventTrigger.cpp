/*
 * Keeps callbacks tagged with an event type in one list and runs the matching ones when that event
 * is raised.
 */
#include "engine/ui/EventTrigger.h"

#include <algorithm>

namespace kx {

void EventTrigger::AddListener(EventTriggerType type, Callback callback) {
    // An empty callback is dropped here, so Raise can call entries without testing them.
    if (callback) entries_.push_back({type, std::move(callback)});
}

void EventTrigger::RemoveListeners(EventTriggerType type) {
    std::erase_if(entries_, [type](const Entry& e) { return e.type == type; });
}

int EventTrigger::listenerCount(EventTriggerType type) const {
    return static_cast<int>(
        std::count_if(entries_.begin(), entries_.end(), [type](const Entry& e) { return e.type == type; }));
}

void EventTrigger::Raise(EventTriggerType type, const PointerEventData& data) {
    const size_t count = entries_.size();  // listeners added now wait for the next event
    // The second bound covers callbacks that shorten the list: with count 3 and one entry left,
    // the loop ends at i = 1.
    for (size_t i = 0; i < count && i < entries_.size(); ++i) {
        if (entries_[i].type != type) continue;
        const Callback callback = entries_[i].callback;
        callback(data);
    }
}

}  // namespace kx

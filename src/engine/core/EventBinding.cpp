#include "engine/core/EventBinding.h"

#include <algorithm>
#include <vector>

#include "engine/core/Object.h"

namespace kx {
namespace {

// Every event that has held a bound listener. Never freed: events with static storage may go
// after any other static.
std::vector<EventBinding::Holder*>& Holders() {
    static auto* holders = new std::vector<EventBinding::Holder*>();
    return *holders;
}

}  // namespace

void EventBinding::Bind(Object& owner, Holder& holder) {
    ++owner.listenerCount_;
    std::vector<Holder*>& holders = Holders();
    if (std::find(holders.begin(), holders.end(), &holder) == holders.end()) holders.push_back(&holder);
}

void EventBinding::Unbind(Object& owner) {
    if (owner.listenerCount_ > 0) --owner.listenerCount_;
}

void EventBinding::Forget(Holder& holder) { std::erase(Holders(), &holder); }

void EventBinding::DropListenersOf(Object& owner) {
    // A holder drops only entries of this owner, so the list itself does not change meanwhile.
    const std::vector<Holder*>& holders = Holders();
    for (std::size_t i = 0; i < holders.size() && owner.listenerCount_ > 0; ++i) holders[i]->DropListenersOf(owner);
}

std::uint32_t EventBinding::BoundListeners(const Object& owner) { return owner.listenerCount_; }

}  // namespace kx

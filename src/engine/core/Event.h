#pragma once
// A multicast event: Raise calls every listener, in the order they were added. Main thread only.
//
//   static inline kx::Event<> OnAdVideoStarted;
//   kx::ListenerId id = OnAdVideoStarted.Add([this] { Mute(); });
//   ...
//   OnAdVideoStarted.Remove(id);   // before `this` dies: the event does not know what a listener captures
//
// or, from an Object (a component, a game object), bound to it so that it ends with it:
//
//   OnAdVideoStarted.Add(*this, [this] { Mute(); });   // dropped when this object is destroyed
//
// Adding or removing listeners from inside a listener is safe. A listener added during a raise is
// first called by the next raise; a listener removed during a raise is not called after its removal,
// not even later in the same raise (a listener may remove itself). Raise with no listeners does
// nothing. A listener that throws ends the raise; the event stays usable.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/EventBinding.h"
#include "engine/core/Object.h"

namespace kx {

// Names one listener of one event. Ids are unique across all events of the process, so removing
// with another event's id removes nothing. 0 is "no listener".
using ListenerId = std::uint64_t;

namespace detail {
inline ListenerId NextListenerId() {
    static std::atomic<ListenerId> last{0};
    return ++last;
}
}  // namespace detail

template <class... Args>
class Event : private EventBinding::Holder {
public:
    using Listener = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event() {
        for (auto& e : entries_) Unbind(*e);
        if (tracked_) EventBinding::Forget(*this);
    }

    // An empty function is not added (returns 0).
    ListenerId Add(Listener listener) {
        if (!listener) return 0;
        const ListenerId id = detail::NextListenerId();
        entries_.push_back(std::make_unique<Entry>(Entry{id, std::move(listener), nullptr}));
        ++live_;
        return id;
    }

    // As Add, and the listener is removed when `owner` is destroyed (it may also be removed before).
    ListenerId Add(Object& owner, Listener listener) {
        const ListenerId id = Add(std::move(listener));
        if (id == 0) return 0;
        entries_.back()->owner = &owner;
        EventBinding::Bind(owner, *this);
        tracked_ = true;
        return id;
    }

    // False when `id` is not a listener of this event (already removed, 0, another event's).
    bool Remove(ListenerId id) {
        if (id == 0) return false;
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i]->id != id) continue;
            --live_;
            Unbind(*entries_[i]);
            // During a raise the entry may be the one running: keep it until the raise is over.
            if (raising_ > 0)
                entries_[i]->id = 0;
            else
                entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
        return false;
    }

    void Clear() {
        for (auto& e : entries_) Unbind(*e);
        if (raising_ > 0) {
            for (auto& e : entries_) e->id = 0;
        } else {
            entries_.clear();
        }
        live_ = 0;
    }

    bool HasListeners() const { return live_ > 0; }
    int ListenerCount() const { return live_; }

    void Raise(Args... args) {
        if (live_ == 0) return;
        RaiseScope scope(*this);
        // Entries live on the heap, so one added by a listener (which may grow the vector) leaves
        // the running listener where it is.
        const std::size_t count = entries_.size();
        for (std::size_t i = 0; i < count; ++i) {
            Entry& e = *entries_[i];
            if (e.id != 0) e.listener(args...);
        }
    }

private:
    struct Entry {
        ListenerId id;  // 0 once removed during a raise
        Listener listener;
        Object* owner;  // bound to, or null
    };

    static void Unbind(Entry& e) {
        if (e.owner == nullptr) return;
        EventBinding::Unbind(*e.owner);
        e.owner = nullptr;
    }

    void DropListenersOf(const Object& owner) override {
        for (std::size_t i = 0; i < entries_.size();) {
            const Entry& e = *entries_[i];
            const std::size_t before = entries_.size();
            if (e.owner == &owner && e.id != 0) Remove(e.id);
            if (entries_.size() == before) ++i;  // outside a raise Remove erased entry i
        }
    }

    struct RaiseScope {
        explicit RaiseScope(Event& ev) : event(ev) { ++event.raising_; }
        ~RaiseScope() {
            if (--event.raising_ == 0) std::erase_if(event.entries_, [](const auto& e) { return e->id == 0; });
        }
        RaiseScope(const RaiseScope&) = delete;
        RaiseScope& operator=(const RaiseScope&) = delete;
        Event& event;
    };

    std::vector<std::unique_ptr<Entry>> entries_;
    int live_ = 0;
    int raising_ = 0;       // nesting depth: a listener may raise the same event
    bool tracked_ = false;  // known to EventBinding
};

}  // namespace kx

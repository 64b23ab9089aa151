#pragma once
// A multicast event: Raise calls every listener, in the order they were added. Main thread only.
//
//   static inline kx::Event<> OnAdVideoStarted;
//   kx::ListenerId id = OnAdVideoStarted.Add([this] { Mute(); });
//   ...
//   OnAdVideoStarted.Remove(id);   // before `this` dies: the event does not know what a listener captures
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
class Event {
public:
    using Listener = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // An empty function is not added (returns 0).
    ListenerId Add(Listener listener) {
        if (!listener) return 0;
        const ListenerId id = detail::NextListenerId();
        entries_.push_back(std::make_unique<Entry>(Entry{id, std::move(listener)}));
        ++live_;
        return id;
    }

    // False when `id` is not a listener of this event (already removed, 0, another event's).
    bool Remove(ListenerId id) {
        if (id == 0) return false;
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i]->id != id) continue;
            --live_;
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
    };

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
    int raising_ = 0;  // nesting depth: a listener may raise the same event
};

}  // namespace kx

#pragma once
// Whether the internet can be reached, for offers that need it (rewarded videos). Code takes an
// IReachability& so tests can switch it with FakeReachability.
#include <atomic>

namespace kx {

class IReachability {
public:
    virtual ~IReachability() = default;
    virtual bool IsInternetReachable() = 0;
};

// The desktop answer: a desktop is online nearly always and a probe would cost a network round
// trip, so it reports reachable unless told otherwise, by the app's settings (`offline`) or by the
// environment: KESTRIX_OFFLINE set to anything but empty or "0" (read once, at construction).
class SystemReachability final : public IReachability {
public:
    explicit SystemReachability(bool offline = false);
    bool IsInternetReachable() override { return reachable_; }

    // The environment switch alone; null reads as not set.
    static bool OfflineSwitch(const char* value);

private:
    bool reachable_;
};

// Reachable until a test says otherwise. Safe to set from one thread and read from another.
class FakeReachability final : public IReachability {
public:
    explicit FakeReachability(bool reachable = true) : reachable_(reachable) {}
    bool IsInternetReachable() override { return reachable_.load(); }
    void SetReachable(bool reachable) { reachable_.store(reachable); }

private:
    std::atomic<bool> reachable_;
};

}  // namespace kx

// kx::Event: the class-wide events other code subscribes to (the advert manager's first).
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/EventBinding.h"
#include "engine/core/Object.h"

namespace {

TEST(Event, CallsListenersInOrderWithTheArgumentsUntilRemoved) {
    kx::Event<int, const std::string&> ev;
    std::vector<std::string> seen;
    EXPECT_FALSE(ev.HasListeners());
    ev.Raise(1, "nobody");  // no listener: nothing happens
    const kx::ListenerId a = ev.Add([&](int n, const std::string& s) { seen.push_back("a" + std::to_string(n) + s); });
    const kx::ListenerId b = ev.Add([&](int n, const std::string& s) { seen.push_back("b" + std::to_string(n) + s); });
    EXPECT_EQ(ev.Add(nullptr), 0u);
    EXPECT_EQ(ev.ListenerCount(), 2);
    ev.Raise(1, "x");
    EXPECT_TRUE(ev.Remove(a));
    EXPECT_FALSE(ev.Remove(a));
    EXPECT_FALSE(ev.Remove(0));
    ev.Raise(2, "y");
    EXPECT_EQ(seen, (std::vector<std::string>{"a1x", "b1x", "b2y"}));

    kx::Event<int, const std::string&> other;
    const kx::ListenerId o = other.Add([](int, const std::string&) {});
    EXPECT_FALSE(ev.Remove(o)) << "ids are not shared between events";
    EXPECT_TRUE(ev.Remove(b));
    EXPECT_FALSE(ev.HasListeners());
}

TEST(Event, ListenersRemovedDuringARaiseAreNotCalledAfterwards) {
    kx::Event<> ev;
    std::vector<std::string> seen;
    kx::ListenerId self = 0, later = 0;
    self = ev.Add([&] {
        seen.push_back("self");
        ev.Remove(self);   // removes itself while running
        ev.Remove(later);  // and one still to come in this raise
        seen.push_back("self still running");
    });
    later = ev.Add([&] { seen.push_back("later"); });
    ev.Add([&] { seen.push_back("last"); });
    ev.Raise();
    EXPECT_EQ(ev.ListenerCount(), 1);
    ev.Raise();
    EXPECT_EQ(seen, (std::vector<std::string>{"self", "self still running", "last", "last"}));
}

TEST(Event, ListenersAddedDuringARaiseWaitForTheNext) {
    kx::Event<> ev;
    int added = 0, calls = 0;
    const std::string captured = "read by the running listener after it adds";
    ev.Add([&, captured] {
        // Enough additions to move the listener list; the running listener must not move with it.
        for (int i = 0; i < 64 && added < 64; ++i, ++added) ev.Add([&] { ++calls; });
        EXPECT_EQ(captured, "read by the running listener after it adds");
    });
    ev.Raise();
    EXPECT_EQ(calls, 0);
    ev.Raise();
    EXPECT_EQ(calls, 64);
}

TEST(Event, ANestedRaiseAndAThrowingListenerLeaveTheEventUsable) {
    kx::Event<int> ev;
    std::vector<int> seen;
    kx::ListenerId thrower = 0;
    ev.Add([&](int depth) {
        seen.push_back(depth);
        if (depth == 0) ev.Raise(1);
    });
    thrower = ev.Add([&](int depth) {
        if (depth == 0) {
            ev.Remove(thrower);
            throw std::runtime_error("listener failed");
        }
    });
    EXPECT_THROW(ev.Raise(0), std::runtime_error);
    EXPECT_EQ(ev.ListenerCount(), 1);
    seen.clear();
    ev.Raise(5);
    EXPECT_EQ(seen, std::vector<int>{5});
}

// A listener bound to an object goes when the object goes, whether the object dies between raises
// or while the event is raising, and an event that goes first leaves the object nothing to undo.
TEST(Event, ListenersBoundToAnObjectEndWithIt) {
    kx::Event<> ev;
    std::vector<std::string> seen;
    auto owner = std::make_unique<kx::Object>();
    ev.Add(*owner, [&] { seen.push_back("bound"); });
    const kx::ListenerId free = ev.Add([&] { seen.push_back("free"); });
    ev.Raise();
    owner.reset();
    EXPECT_EQ(ev.ListenerCount(), 1);
    ev.Raise();
    EXPECT_EQ(seen, (std::vector<std::string>{"bound", "free", "free"}));

    // Destroyed by an earlier listener of the same raise: not called later in it.
    seen.clear();
    ev.Remove(free);
    auto doomed = std::make_unique<kx::Object>();
    ev.Add([&] { doomed.reset(); });
    ev.Add(*doomed, [&] { seen.push_back("doomed"); });
    ev.Raise();
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(ev.ListenerCount(), 1);

    // Removed by hand, or outlived by its object: the object's count is back to 0 either way.
    kx::Object keeper;
    const kx::ListenerId id = ev.Add(keeper, [] {});
    EXPECT_EQ(kx::EventBinding::BoundListeners(keeper), 1u);
    EXPECT_TRUE(ev.Remove(id));
    EXPECT_EQ(kx::EventBinding::BoundListeners(keeper), 0u);
    {
        kx::Event<int> shortLived;
        shortLived.Add(keeper, [](int) {});
        shortLived.Add(keeper, [](int) {});
        EXPECT_EQ(kx::EventBinding::BoundListeners(keeper), 2u);
    }
    EXPECT_EQ(kx::EventBinding::BoundListeners(keeper), 0u);
}

}  // namespace

// Ad network events reach their handlers on the main thread, in the frame, never re-entrantly.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/services/ads/AdNetworkEventQueue.h"
#include "support/EngineFixture.h"

namespace {

class AdEvents : public EngineTest {};

TEST_F(AdEvents, EventsPostedOnAnotherThreadRunOnTheMainThreadAtTheNextFrameInOrder) {
    kx::AdNetworkEventQueue queue;
    std::vector<std::string> seen;
    const std::thread::id main = std::this_thread::get_id();
    // Combined with its old value at each event, so one call on the wrong thread leaves it false
    // for good.
    bool allOnMain = true;
    kx::AdNetworkHandlers h;
    h.onRewardedAdLoaded = [&](const std::string& id, const kx::AdInfo&) {
        allOnMain = allOnMain && std::this_thread::get_id() == main;
        seen.push_back("loaded " + id);
    };
    h.onRewardedAdLoadFailed = [&](const std::string& id, const kx::AdError& e, const kx::AdInfo&) {
        allOnMain = allOnMain && std::this_thread::get_id() == main;
        seen.push_back("failed " + id + " " + e.message);
    };
    queue.SetHandlers(h);
    std::thread network([&] {
        for (int i = 0; i < 50; ++i)
            queue.PostRewardedAdLoadFailed(std::string(1, 'u').append(std::to_string(i)), {1, "no fill"});
        queue.PostRewardedAdLoaded("u50", {});
    });
    // Joining first makes the checks below free of races: all 50 failures and the one load are
    // posted by then, which gives 51 pending events, and no handler has run yet.
    network.join();
    EXPECT_TRUE(seen.empty()) << "nothing runs on the posting thread";
    EXPECT_EQ(queue.pendingCount(), 51u);
    Frames(1);
    ASSERT_EQ(seen.size(), 51u);
    EXPECT_EQ(seen.front(), "failed u0 no fill");
    EXPECT_EQ(seen.back(), "loaded u50");
    EXPECT_TRUE(allOnMain);
    EXPECT_EQ(queue.pendingCount(), 0u);
}

TEST_F(AdEvents, AnEventPostedByAHandlerWaitsForTheNextFrame) {
    kx::AdNetworkEventQueue queue;
    int loads = 0, failures = 0;
    kx::AdNetworkHandlers h;
    // A handler that makes a call which answers at once, as a retry into a failing network does.
    h.onRewardedAdLoadFailed = [&](const std::string& id, const kx::AdError& e, const kx::AdInfo&) {
        // Each delivery fails once and posts one new failure. The first frame makes 1 and three
        // more make 1 + 3 = 4. If the nested Deliver() did run the new event, the handler would
        // call itself without end.
        ++failures;
        queue.PostRewardedAdLoadFailed(id, e);
        queue.Deliver();  // a nested delivery does nothing
    };
    h.onRewardedAdLoaded = [&](const std::string&, const kx::AdInfo&) { ++loads; };
    queue.SetHandlers(h);
    queue.PostRewardedAdLoadFailed("u", {1, "x"});
    Frames(1);
    EXPECT_EQ(failures, 1);
    Frames(3);
    EXPECT_EQ(failures, 4);
    EXPECT_EQ(loads, 0);
}

TEST_F(AdEvents, AHandlerThatUnregistersIsNotCalledAgainInTheSameBatch) {
    kx::AdNetworkEventQueue queue;
    int displayed = 0;
    std::string owner = "a capture the running handler reads after unregistering";
    kx::AdNetworkHandlers h;
    // `owner` is captured by value and so lives inside the handler itself. Clearing the handlers
    // from within must not destroy the one that is running, or the read after it would touch a
    // dead string.
    h.onRewardedAdDisplayed = [&, owner](const std::string&, const kx::AdInfo&) {
        ++displayed;
        queue.SetHandlers({});  // its owner is going away
        EXPECT_FALSE(owner.empty());
    };
    queue.SetHandlers(h);
    queue.PostRewardedAdDisplayed("u", {});
    queue.PostRewardedAdDisplayed("u", {});
    Frames(1);
    // Both events were waiting when the frame began. The second finds no handler, so the queue
    // must look up the current handlers for each event and not once for the batch.
    EXPECT_EQ(displayed, 1);
}

TEST_F(AdEvents, EngineResetDropsPendingEventsAndHandlers) {
    kx::AdNetworkEventQueue queue;
    int calls = 0;
    kx::AdNetworkHandlers h;
    h.onSdkInitialized = [&](const kx::AdSdkConfiguration&) { ++calls; };
    queue.SetHandlers(h);
    queue.PostSdkInitialized({});
    kx::Engine::Reset();
    EXPECT_EQ(queue.pendingCount(), 0u);
    // The empty queue above shows that the waiting event was dropped. This second post shows that
    // the handler was dropped too: it is delivered in the next frame and still calls nothing.
    queue.PostSdkInitialized({});
    Frames(1);
    EXPECT_EQ(calls, 0);
}

}  // namespace

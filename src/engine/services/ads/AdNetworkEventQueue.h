#pragma once
// Carries an ad network's events to its handlers on the main thread. A network posts events from
// any thread (a download finishing, a player closing the advert); the queue delivers them, in the
// order posted, at the start of the next frame (Subsystem::FrameBegin, next to input), or when the
// owner calls Deliver. Events posted while handlers run wait for the next delivery, so a handler
// that makes a call which posts an event is never re-entered.
//
// The queue registers itself with the engine while it lives. Engine::Reset drops pending events and
// handlers (they belong to objects that the reset destroys). Delivery with nothing pending
// allocates nothing.
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/services/ads/AdNetwork.h"

namespace kx {

class AdNetworkEventQueue final : public Subsystem {
public:
    AdNetworkEventQueue();
    ~AdNetworkEventQueue() override;
    AdNetworkEventQueue(const AdNetworkEventQueue&) = delete;
    AdNetworkEventQueue& operator=(const AdNetworkEventQueue&) = delete;

    // Main thread. Takes effect for the next event delivered, also in the middle of a delivery
    // (a handler that unregisters is not called again); the handler running keeps running.
    void SetHandlers(AdNetworkHandlers handlers);

    // Any thread.
    void PostSdkInitialized(AdSdkConfiguration configuration);
    void PostRewardedAdLoaded(std::string adUnitId, AdInfo info);
    void PostRewardedAdLoadFailed(std::string adUnitId, AdError error, AdInfo info = {});
    void PostRewardedAdFailedToDisplay(std::string adUnitId, AdError error, AdInfo info = {});
    void PostRewardedAdDisplayed(std::string adUnitId, AdInfo info);
    void PostRewardedAdClicked(std::string adUnitId, AdInfo info);
    void PostRewardedAdDismissed(std::string adUnitId, AdInfo info);
    void PostRewardedAdReceivedReward(std::string adUnitId, AdReward reward, AdInfo info);

    // Main thread: runs the handlers of every event posted before the call. A nested call (from a
    // handler) does nothing.
    void Deliver();
    std::size_t pendingCount() const;

    void FrameBegin() override { Deliver(); }
    void Reset() override;

private:
    enum class Kind { SdkInitialized, Loaded, LoadFailed, FailedToDisplay, Displayed, Clicked, Dismissed, Reward };
    struct Pending {
        Kind kind;
        std::string adUnitId;
        AdInfo info;
        AdError error;
        AdReward reward;
        AdSdkConfiguration configuration;
    };

    void Post(Pending event);
    static void Dispatch(const AdNetworkHandlers& handlers, const Pending& event);

    mutable std::mutex mutex_;
    std::vector<Pending> pending_;     // guarded by mutex_
    std::vector<Pending> delivering_;  // main thread; swapped with pending_ so both keep their capacity
    std::shared_ptr<const AdNetworkHandlers> handlers_;  // main thread; held per event while it runs
    bool inDelivery_ = false;
    bool dropDelivery_ = false;  // Reset during a delivery: skip the rest of the batch
};

}  // namespace kx

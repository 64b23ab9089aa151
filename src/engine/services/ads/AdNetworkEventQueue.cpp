/*
 * Collects ad events posted from other threads and runs the registered handlers for them from
 * Deliver. The Post functions each build a tagged record, which Post appends to pending_ under
 * mutex_. Deliver swaps that list into delivering_ and passes the records to Dispatch one by one
 * with the lock released, so a handler may post again without deadlock. The handlers and the two
 * delivery flags are used without the lock, so SetHandlers, Deliver and Reset must share one
 * thread.
 */
#include "engine/services/ads/AdNetworkEventQueue.h"

#include <iterator>
#include <utility>

namespace kx {

// handlers_ is never null: it starts as an empty set, and SetHandlers and Reset both install a new
// object, so Deliver dereferences it unchecked.
AdNetworkEventQueue::AdNetworkEventQueue() : handlers_(std::make_shared<const AdNetworkHandlers>()) {
    Engine::AddSubsystem(this);
}

AdNetworkEventQueue::~AdNetworkEventQueue() { Engine::RemoveSubsystem(this); }

void AdNetworkEventQueue::SetHandlers(AdNetworkHandlers handlers) {
    handlers_ = std::make_shared<const AdNetworkHandlers>(std::move(handlers));
}

void AdNetworkEventQueue::Post(Pending event) {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(event));
}

void AdNetworkEventQueue::PostSdkInitialized(AdSdkConfiguration configuration) {
    Post({Kind::SdkInitialized, {}, {}, {}, {}, std::move(configuration)});
}
void AdNetworkEventQueue::PostRewardedAdLoaded(std::string adUnitId, AdInfo info) {
    Post({Kind::Loaded, std::move(adUnitId), std::move(info), {}, {}, {}});
}
void AdNetworkEventQueue::PostRewardedAdLoadFailed(std::string adUnitId, AdError error, AdInfo info) {
    Post({Kind::LoadFailed, std::move(adUnitId), std::move(info), std::move(error), {}, {}});
}
void AdNetworkEventQueue::PostRewardedAdFailedToDisplay(std::string adUnitId, AdError error, AdInfo info) {
    Post({Kind::FailedToDisplay, std::move(adUnitId), std::move(info), std::move(error), {}, {}});
}
void AdNetworkEventQueue::PostRewardedAdDisplayed(std::string adUnitId, AdInfo info) {
    Post({Kind::Displayed, std::move(adUnitId), std::move(info), {}, {}, {}});
}
void AdNetworkEventQueue::PostRewardedAdClicked(std::string adUnitId, AdInfo info) {
    Post({Kind::Clicked, std::move(adUnitId), std::move(info), {}, {}, {}});
}
void AdNetworkEventQueue::PostRewardedAdDismissed(std::string adUnitId, AdInfo info) {
    Post({Kind::Dismissed, std::move(adUnitId), std::move(info), {}, {}, {}});
}
void AdNetworkEventQueue::PostRewardedAdReceivedReward(std::string adUnitId, AdReward reward, AdInfo info) {
    Post({Kind::Reward, std::move(adUnitId), std::move(info), {}, std::move(reward), {}});
}

// Counts only events waiting for a later delivery; those of the batch now running have already
// left pending_.
std::size_t AdNetworkEventQueue::pendingCount() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

void AdNetworkEventQueue::Deliver() {
    // The outer call is still walking delivering_; a second swap here would pull that batch out
    // from under it.
    if (inDelivery_) return;
    {
        std::lock_guard lock(mutex_);
        if (pending_.empty()) return;
        // delivering_ is empty at this point, so the swap also empties pending_, and posting
        // threads wait only for the exchange, not for handlers.
        std::swap(pending_, delivering_);
    }
    inDelivery_ = true;
    dropDelivery_ = false;
    std::size_t next = 0;
    // A handler that throws leaves the events after it waiting for the next delivery.
    struct Unwind {
        AdNetworkEventQueue& q;
        std::size_t& next;
        ~Unwind() {
            // next already counts the event that threw: with three events and a throw in the
            // second, next is 2 and only the third goes back. It is put in front of events posted
            // meanwhile, which keeps the posting order.
            if (!q.dropDelivery_ && next < q.delivering_.size()) {
                std::lock_guard lock(q.mutex_);
                q.pending_.insert(q.pending_.begin(), std::make_move_iterator(q.delivering_.begin() + next),
                                  std::make_move_iterator(q.delivering_.end()));
            }
            q.delivering_.clear();
            q.inDelivery_ = false;
        }
    } unwind{*this, next};
    while (next < delivering_.size() && !dropDelivery_) {
        // The reference stays valid while the handler runs: new posts go to pending_, and Reset
        // leaves delivering_ alone while inDelivery_ is set.
        const Pending& event = delivering_[next++];
        // A handler may replace the handlers; the copy keeps the running one alive.
        const std::shared_ptr<const AdNetworkHandlers> handlers = handlers_;
        Dispatch(*handlers, event);
    }
}

void AdNetworkEventQueue::Dispatch(const AdNetworkHandlers& h, const Pending& e) {
    switch (e.kind) {
        case Kind::SdkInitialized:
            if (h.onSdkInitialized) h.onSdkInitialized(e.configuration);
            break;
        case Kind::Loaded:
            if (h.onRewardedAdLoaded) h.onRewardedAdLoaded(e.adUnitId, e.info);
            break;
        case Kind::LoadFailed:
            if (h.onRewardedAdLoadFailed) h.onRewardedAdLoadFailed(e.adUnitId, e.error, e.info);
            break;
        case Kind::FailedToDisplay:
            if (h.onRewardedAdFailedToDisplay) h.onRewardedAdFailedToDisplay(e.adUnitId, e.error, e.info);
            break;
        case Kind::Displayed:
            if (h.onRewardedAdDisplayed) h.onRewardedAdDisplayed(e.adUnitId, e.info);
            break;
        case Kind::Clicked:
            if (h.onRewardedAdClicked) h.onRewardedAdClicked(e.adUnitId, e.info);
            break;
        case Kind::Dismissed:
            if (h.onRewardedAdDismissed) h.onRewardedAdDismissed(e.adUnitId, e.info);
            break;
        case Kind::Reward:
            if (h.onRewardedAdReceivedReward) h.onRewardedAdReceivedReward(e.adUnitId, e.reward, e.info);
            break;
    }
}

void AdNetworkEventQueue::Reset() {
    {
        std::lock_guard lock(mutex_);
        pending_.clear();
    }
    if (inDelivery_)
        dropDelivery_ = true;  // the loop clears delivering_ when it unwinds
    else
        delivering_.clear();
    handlers_ = std::make_shared<const AdNetworkHandlers>();
}

}  // namespace kx

#pragma once
// An ad network for tests: it records every call and raises exactly the handlers the test asks
// for, in the test's order, including orders no real network would produce. Raised events are
// queued like a real network's and reach the handlers at the start of the next frame (or at
// Deliver()).
//
// The only state it keeps for itself is whether a video is ready: RaiseLoaded makes the last
// loaded ad unit ready and ShowRewardedAd uses the video up, as a network would; SetReady
// overrides both.
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/ads/AdNetwork.h"
#include "engine/services/ads/AdNetworkEventQueue.h"

namespace kx {

class AdNetworkFake final : public IAdNetwork {
public:
    struct TrackedEvent {
        std::string name;
        std::map<std::string, std::string> parameters;
    };

    AdNetworkFake() = default;

    void SetHandlers(AdNetworkHandlers handlers) override;
    void SetSdkKey(std::string_view sdkKey) override;
    void SetVerboseLogging(bool enabled) override;
    void Initialize() override;
    void SetHasUserConsent(bool hasConsent) override;
    void LoadRewardedAd(std::string_view adUnitId) override;
    bool IsRewardedAdReady(std::string_view adUnitId) override;
    void ShowRewardedAd(std::string_view adUnitId) override;
    void TrackEvent(std::string_view name, const std::map<std::string, std::string>& parameters) override;
    void ShowMediationDebugger() override;

    // The script. Each event names the ad unit of the last load or show request.
    void RaiseSdkInitialized();
    void RaiseLoaded();
    void RaiseLoadFailed(std::string message, int code = 204);
    void RaiseDisplayed();
    void RaiseClicked();
    void RaiseReward(std::string label = "coins", int amount = 1);
    void RaiseDismissed();
    void RaiseFailedToDisplay(std::string message, int code = -1);
    void SetReady(bool ready) { ready_ = ready; }

    // Delivers the raised events now instead of at the next frame.
    void Deliver() { queue_.Deliver(); }
    std::size_t pendingCount() const { return queue_.pendingCount(); }

    // Every call but IsRewardedAdReady (which is polled), as "Name(argument)":
    // "SetHandlers()", "SetSdkKey(key)", "SetVerboseLogging(true)", "Initialize()",
    // "SetHasUserConsent(true)", "LoadRewardedAd(id)", "ShowRewardedAd(id)", "TrackEvent(name)",
    // "ShowMediationDebugger()".
    const std::vector<std::string>& calls() const { return calls_; }
    // How many calls begin with `prefix` ("LoadRewardedAd").
    int Count(std::string_view prefix) const;
    const std::vector<TrackedEvent>& trackedEvents() const { return tracked_; }
    void ClearCalls() { calls_.clear(); }

private:
    AdInfo Info() const { return {adUnitId_, "fake"}; }

    AdNetworkEventQueue queue_;
    std::vector<std::string> calls_;
    std::vector<TrackedEvent> tracked_;
    std::string adUnitId_;  // of the last load or show request
    std::string readyAdUnitId_;
    bool ready_ = false;
};

}  // namespace kx

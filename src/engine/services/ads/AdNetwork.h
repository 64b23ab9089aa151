#pragma once
// The rewarded-video ad network: the calls the game makes and the handlers it hears back on.
// Code takes an IAdNetwork& so tests can drive it with AdNetworkFake; the network the game ships
// with is another implementation of the same interface.
//
// Threading: calls are made on the main thread. Every handler runs on the main thread, at the start
// of a frame (AdNetworkEventQueue), never from inside a call: a Show that cannot display reports it
// in a later frame, so a caller never sees its own handlers run while it is still in the call.
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace kx {

// What the network tells about an ad. The game logs it at most.
struct AdInfo {
    std::string adUnitId;
    std::string networkName;  // the network inside the mediation that served the ad
};

struct AdError {
    int code = 0;
    std::string message;
};

struct AdReward {
    std::string label;
    int amount = 0;
};

// What the network reports once it has started.
struct AdSdkConfiguration {
    std::string countryCode;  // two letters when known, else empty
};

// Every handler is optional: an empty one ignores its event.
struct AdNetworkHandlers {
    std::function<void(const AdSdkConfiguration&)> onSdkInitialized;
    std::function<void(const std::string& adUnitId, const AdInfo&)> onRewardedAdLoaded;
    std::function<void(const std::string& adUnitId, const AdError&, const AdInfo&)> onRewardedAdLoadFailed;
    std::function<void(const std::string& adUnitId, const AdError&, const AdInfo&)> onRewardedAdFailedToDisplay;
    std::function<void(const std::string& adUnitId, const AdInfo&)> onRewardedAdDisplayed;
    std::function<void(const std::string& adUnitId, const AdInfo&)> onRewardedAdClicked;
    // The video was closed, watched to the end or not.
    std::function<void(const std::string& adUnitId, const AdInfo&)> onRewardedAdDismissed;
    std::function<void(const std::string& adUnitId, const AdReward&, const AdInfo&)> onRewardedAdReceivedReward;
};

class IAdNetwork {
public:
    virtual ~IAdNetwork() = default;

    // Replaces every handler (call before Initialize). Whoever registers must register empty
    // handlers before it dies: the network keeps no other link to it.
    virtual void SetHandlers(AdNetworkHandlers handlers) = 0;
    virtual void SetSdkKey(std::string_view sdkKey) = 0;
    virtual void SetVerboseLogging(bool enabled) = 0;
    // Starts the network; onSdkInitialized follows in a later frame.
    virtual void Initialize() = 0;
    virtual void SetHasUserConsent(bool hasConsent) = 0;
    // onRewardedAdLoaded or onRewardedAdLoadFailed follows in a later frame.
    virtual void LoadRewardedAd(std::string_view adUnitId) = 0;
    // Whether a loaded video can be shown now.
    virtual bool IsRewardedAdReady(std::string_view adUnitId) = 0;
    // Shows the ready video full-screen, with no placement and no custom data. Then, in later
    // frames: displayed, maybe clicked, maybe the reward, and dismissed; or failed to display.
    // Every show ends with exactly one dismissed or one failed to display.
    virtual void ShowRewardedAd(std::string_view adUnitId) = 0;
    virtual void TrackEvent(std::string_view name, const std::map<std::string, std::string>& parameters) = 0;
    // The network's own diagnostic screen.
    virtual void ShowMediationDebugger() = 0;
};

}  // namespace kx

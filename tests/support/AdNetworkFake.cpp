/*
 * Each request is written to calls_ as text, and nothing is answered on its own. The test answers
 * through the Raise methods, which post to queue_, so no handler runs inside the Raise call
 * itself. Load and show requests also set adUnitId_, the unit that the rewarded-ad events carry,
 * so a request has to come before the Raise call meant to answer it.
 */
#include "support/AdNetworkFake.h"

#include <utility>

namespace kx {

void AdNetworkFake::SetHandlers(AdNetworkHandlers handlers) {
    calls_.emplace_back("SetHandlers()");
    queue_.SetHandlers(std::move(handlers));
}

void AdNetworkFake::SetSdkKey(std::string_view sdkKey) { calls_.push_back("SetSdkKey(" + std::string(sdkKey) + ")"); }

void AdNetworkFake::SetVerboseLogging(bool enabled) {
    calls_.push_back(std::string("SetVerboseLogging(") + (enabled ? "true" : "false") + ")");
}

void AdNetworkFake::Initialize() { calls_.emplace_back("Initialize()"); }

void AdNetworkFake::SetHasUserConsent(bool hasConsent) {
    calls_.push_back(std::string("SetHasUserConsent(") + (hasConsent ? "true" : "false") + ")");
}

void AdNetworkFake::LoadRewardedAd(std::string_view adUnitId) {
    adUnitId_ = std::string(adUnitId);
    calls_.push_back("LoadRewardedAd(" + adUnitId_ + ")");
}

bool AdNetworkFake::IsRewardedAdReady(std::string_view adUnitId) { return ready_ && adUnitId == readyAdUnitId_; }

void AdNetworkFake::ShowRewardedAd(std::string_view adUnitId) {
    adUnitId_ = std::string(adUnitId);
    calls_.push_back("ShowRewardedAd(" + adUnitId_ + ")");
    // Used up by the request itself, before any RaiseDisplayed, so a failed display needs a new
    // RaiseLoaded or SetReady.
    ready_ = false;
}

void AdNetworkFake::TrackEvent(std::string_view name, const std::map<std::string, std::string>& parameters) {
    calls_.push_back("TrackEvent(" + std::string(name) + ")");
    // The parameters are kept here alone; ClearCalls leaves this list as it is.
    tracked_.push_back({std::string(name), parameters});
}

void AdNetworkFake::ShowMediationDebugger() { calls_.emplace_back("ShowMediationDebugger()"); }

void AdNetworkFake::RaiseSdkInitialized() { queue_.PostSdkInitialized({"ZZ"}); }

void AdNetworkFake::RaiseLoaded() {
    ready_ = true;
    // A copy, because a later request changes adUnitId_: after loading "a", RaiseLoaded and a load
    // of "b", it is still "a" that is ready.
    readyAdUnitId_ = adUnitId_;
    queue_.PostRewardedAdLoaded(adUnitId_, Info());
}

void AdNetworkFake::RaiseLoadFailed(std::string message, int code) {
    queue_.PostRewardedAdLoadFailed(adUnitId_, {code, std::move(message)}, {adUnitId_, {}});
}

void AdNetworkFake::RaiseDisplayed() { queue_.PostRewardedAdDisplayed(adUnitId_, Info()); }

void AdNetworkFake::RaiseClicked() { queue_.PostRewardedAdClicked(adUnitId_, Info()); }

void AdNetworkFake::RaiseReward(std::string label, int amount) {
    queue_.PostRewardedAdReceivedReward(adUnitId_, {std::move(label), amount}, Info());
}

void AdNetworkFake::RaiseDismissed() { queue_.PostRewardedAdDismissed(adUnitId_, Info()); }

void AdNetworkFake::RaiseFailedToDisplay(std::string message, int code) {
    queue_.PostRewardedAdFailedToDisplay(adUnitId_, {code, std::move(message)}, Info());
}

int AdNetworkFake::Count(std::string_view prefix) const {
    int n = 0;
    // Each match adds 1. An empty prefix counts every call.
    for (const std::string& c : calls_) n += std::string_view(c).starts_with(prefix);
    return n;
}

}  // namespace kx

/*
 * Keeps a rewarded video on the way or ready, and carries each show request through to its end.
 * Start claims the running slot and calls Initialize, which hooks the network's handlers; the
 * SDK-ready event then asks for the first video. A failed load comes back through a delayed retry,
 * while a close or a failed display asks for the next video directly. A show lives in three
 * members, the on-screen flag, the approved flag and the stored callback, which are cleared
 * together when it ends. Configure must come before Start, since network and settings are fixed
 * from then on.
 */
#include "ads/AdsManager.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Logger.h"
#include "engine/store/ProtectedStore.h"
#include "platform/MyDebug.h"

namespace CV {

void AdsManager::AdsDebug(std::string_view text) { MyDebug::LogWhite("[ADS] " + std::string(text)); }

float AdsManager::RetryDelaySeconds(int failures) {
    // The clamp keeps the shift small for any count: 3 failures give 1 << 3 = 8 seconds, 6 and 60
    // both give 64, and zero or a negative count gives 1.
    const int exponent = std::clamp(failures, 0, 6);
    return static_cast<float>(1 << exponent);
}

std::string AdsManager::TextOf(const EventValue& value) {
    struct Visitor {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(std::int64_t i) const { return std::to_string(i); }
        std::string operator()(double d) const {
            char buffer[32];
            // Without a precision, to_chars writes the shortest exact form and ignores the locale,
            // so 0.5 never becomes "0,5". It adds no terminator, hence the string built up to
            // result.ptr. A double needs at most 24 characters this way, so 32 are enough.
            const auto result = std::to_chars(buffer, buffer + sizeof buffer, d);
            return std::string(buffer, result.ptr);
        }
        std::string operator()(const std::string& s) const { return s; }
    };
    return std::visit(Visitor{}, value);
}

void AdsManager::Configure(AdSettings settings, kx::IAdNetwork* network, kx::ProtectedStore* store) {
    if (initialized_) {
        kx::Logger::Error("[ADS] Configure after start-up is ignored: the network is already running");
        return;
    }
    // Kept ahead of the checks below, so the consent flag can be read and stored even when videos
    // are refused.
    store_ = store;
    if (!network) {
        kx::Logger::Error("[ADS] no ad network was given: rewarded videos are off");
        network_ = nullptr;
        return;
    }
    // Refused settings also clear a network accepted by an earlier call, so Start reports the
    // problem and stops instead of running on the old identifiers.
    if (std::string problem = settings.Problem(); !problem.empty()) {
        kx::Logger::Error("[ADS] ad settings refused (" + problem + "): rewarded videos are off");
        network_ = nullptr;
        return;
    }
    settings_ = std::move(settings);
    network_ = network;
}

bool AdsManager::ConsentAsked() const { return store_ != nullptr && store_->GetInt(kConsentSetKey).value_or(0) != 0; }

void AdsManager::SetConsentAsked(bool value) {
    if (!store_) {
        kx::Logger::Warning("[ADS] no protected store: the consent flag is not kept");
        return;
    }
    store_->SetInt(kConsentSetKey, value ? 1 : 0);  // a failed write is logged by the store
}

void AdsManager::Start() {
    if (running_ != nullptr) {
        // Two managers would both drive the one network (two loads, handlers stolen).
        kx::Logger::Warning("[ADS] a second AdsManager on '" + gameObject().name() + "' stays idle");
        return;
    }
    if (!network_) {
        kx::Logger::Error("[ADS] AdsManager started without Configure: rewarded videos are off");
        return;
    }
    // Claimed only after the network check: a manager that was never configured does not keep
    // another one from starting.
    running_ = this;
    kx::DontDestroyOnLoad(&gameObject());
    // Has to run before Initialize, which reads the flag to decide whether to report consent ahead
    // of the network's start.
    if (kDevelopmentBuild && _setDebugConsent && !ConsentAsked()) SetConsentAsked(true);
    Initialize();
}

void AdsManager::Initialize() {
    if (ConsentAsked()) SetUserConsent();
    AdsDebug("Initialize");
    // Set before the network starts, so LoadRewardedAd is not turned away if the SDK-ready event
    // arrives during the network's Initialize call. From here on Configure is refused.
    initialized_ = true;
    // The handlers capture `this`, which is why OnDestroy has to replace them. They are set before
    // the network starts so that no early event is missed.
    kx::AdNetworkHandlers h;
    h.onSdkInitialized = [this](const kx::AdSdkConfiguration& c) { OnSdkInitializedEvent(c); };
    h.onRewardedAdLoaded = [this](const std::string& id, const kx::AdInfo& i) { OnRewardedAdLoadedEvent(id, i); };
    h.onRewardedAdLoadFailed = [this](const std::string& id, const kx::AdError& e, const kx::AdInfo& i) {
        OnRewardedAdFailedEvent(id, e, i);
    };
    h.onRewardedAdFailedToDisplay = [this](const std::string& id, const kx::AdError& e, const kx::AdInfo& i) {
        OnRewardedAdFailedToDisplayEvent(id, e, i);
    };
    h.onRewardedAdDisplayed = [this](const std::string& id, const kx::AdInfo& i) { OnRewardedAdDisplayedEvent(id, i); };
    h.onRewardedAdClicked = [this](const std::string& id, const kx::AdInfo& i) { OnRewardedAdClickedEvent(id, i); };
    h.onRewardedAdDismissed = [this](const std::string& id, const kx::AdInfo& i) { OnRewardedAdDismissedEvent(id, i); };
    h.onRewardedAdReceivedReward = [this](const std::string& id, const kx::AdReward& r, const kx::AdInfo& i) {
        OnRewardedAdReceivedRewardEvent(id, r, i);
    };
    network_->SetHandlers(std::move(h));
    network_->SetSdkKey(settings_.sdkKey);
    network_->SetVerboseLogging(true);
    network_->Initialize();
}

// Only the manager that hooked the network has initialized_ set, so destroying an idle second one
// leaves the running one's handlers in place. Clearing running_ lets a later manager start.
void AdsManager::OnDestroy() {
    // The network outlives us: leave it no handler that points here.
    if (initialized_ && network_) network_->SetHandlers({});
    if (running_ == this) running_ = nullptr;
    CVSingleton<AdsManager>::OnDestroy();
}

void AdsManager::SetUserConsent() {
    if (network_) network_->SetHasUserConsent(true);
    SetConsentAsked(true);
}

void AdsManager::LoadRewardedAd() {
    if (!initialized_) return;
    // A direct request replaces a waiting retry; left alone, that retry would ask for another load
    // when its delay ran out.
    if (retry_) {
        StopRoutine(retry_);
        retry_ = {};
    }
    network_->LoadRewardedAd(settings_.rewardAdId);
}

kx::Routine AdsManager::RetryLoad(float seconds) {
    // Real time: a paused game (time scale 0) still gets its next video.
    co_await kx::WaitForSecondsRealtime(seconds);
    // Cleared first, because LoadRewardedAd stops whatever retry_ holds, and here that would be
    // this coroutine while it is still running.
    retry_ = {};
    LoadRewardedAd();
}

bool AdsManager::IsRewardedAdAvailable() const {
    // The order matters: network_ may be used only once initialized_ is set, which happens after
    // Start has found a network.
    return initialized_ && !videoOnScreen_ && network_->IsRewardedAdReady(settings_.rewardAdId);
}

bool AdsManager::ShowRewardedVideo(RewardCallback rewardCallback) {
    // The callback is kept only for a video that is shown: a refused request must never be called
    // back, not even by the close of a video already on screen.
    if (!IsRewardedAdAvailable()) return false;
    // All state is set before the event and the network call. A listener that asks for another
    // show during OnAdVideoStarted is therefore refused and cannot replace this callback.
    _rewardedVideoCallback = std::move(rewardCallback);
    _rewardApprovedWaitForVideoFinish = false;
    videoOnScreen_ = true;
    OnAdVideoStarted.Raise();
    network_->ShowRewardedAd(settings_.rewardAdId);
    return true;
}

void AdsManager::TrackEvent(std::string_view eventType, const EventParameters& parameters) {
    // Needs a network but not a started one: events sent between Configure and Start are passed
    // on, and those sent without a network are dropped silently.
    if (!network_) return;
    std::map<std::string, std::string> texts;
    for (const auto& [name, value] : parameters) texts.emplace(name, TextOf(value));
    network_->TrackEvent(eventType, texts);
}

void AdsManager::ShowMediationDebugger() {
    if (network_) network_->ShowMediationDebugger();
}

void AdsManager::OnSdkInitializedEvent(const kx::AdSdkConfiguration&) {
    LoadRewardedAd();
    SetUserConsent();
}

void AdsManager::OnRewardedAdLoadedEvent(const std::string&, const kx::AdInfo&) {
    AdsDebug("Rewarded loaded");
    // The next failure starts again from the 2-second delay.
    _retryAttemptRewarded = 0;
}

void AdsManager::OnRewardedAdFailedEvent(const std::string&, const kx::AdError& error, const kx::AdInfo&) {
    AdsDebug("Rewarded load failed: " + error.message);
    // Counted before the delay is computed, so the first failure in a row passes 1 and waits 2
    // seconds, the second 4. The INT_MAX test prevents signed overflow; the delay has long stopped
    // growing by then.
    if (_retryAttemptRewarded < INT_MAX) ++_retryAttemptRewarded;
    if (retry_) StopRoutine(retry_);  // one retry at a time
    retry_ = StartRoutine(RetryLoad(RetryDelaySeconds(_retryAttemptRewarded)));
}

void AdsManager::OnRewardedAdFailedToDisplayEvent(const std::string&, const kx::AdError& error, const kx::AdInfo&) {
    AdsDebug("Rewarded failed to display: " + error.message);
    // Read and cleared in one step before the event goes out, so listeners already see no video on
    // screen. A failure reported with no show pending raises no unmatched Finished.
    const bool wasOnScreen = std::exchange(videoOnScreen_, false);
    _rewardApprovedWaitForVideoFinish = false;
    _rewardedVideoCallback = nullptr;
    // OnAdVideoStarted was raised for it: close the pair, or the music stays muted.
    if (wasOnScreen) OnAdVideoFinished.Raise();
    LoadRewardedAd();
}

void AdsManager::OnRewardedAdDisplayedEvent(const std::string&, const kx::AdInfo&) { AdsDebug("Rewarded showed"); }

void AdsManager::OnRewardedAdClickedEvent(const std::string&, const kx::AdInfo&) { AdsDebug("Rewarded clicked"); }

// Only notes the reward. The callback waits for the dismissal handler, so the game does not pay
// out while the advert still covers it.
void AdsManager::OnRewardedAdReceivedRewardEvent(const std::string&, const kx::AdReward&, const kx::AdInfo&) {
    AdsDebug("Reward approved");
    // One arriving after the close (late or repeated) has no callback left to grant, and the next
    // show clears it.
    _rewardApprovedWaitForVideoFinish = true;
}

void AdsManager::OnRewardedAdDismissedEvent(const std::string&, const kx::AdInfo&) {
    AdsDebug("Rewarded closed");
    // The show's state is emptied before any outside code runs, so a second dismissal finds
    // nothing to raise or grant.
    const bool wasOnScreen = std::exchange(videoOnScreen_, false);
    const bool granted = std::exchange(_rewardApprovedWaitForVideoFinish, false);
    // Taken out before the call: the callback may ask for the next video.
    RewardCallback callback = std::exchange(_rewardedVideoCallback, nullptr);
    if (wasOnScreen) OnAdVideoFinished.Raise();
    // Reward then close calls back with true; a close without a reward leaves `granted` false, and
    // the callback is dropped uncalled.
    if (granted && callback) callback(true);
    LoadRewardedAd();
}

}  // namespace CV

#pragma once
// The rewarded-video service: starts the ad network, keeps one rewarded video loaded, shows it on
// request, tells the caller when the reward was earned, and announces full-screen playback so the
// profile can mute the music. One per process (Instance), kept across scene loads. Main thread
// only: the network's handlers arrive at the start of a frame.
//
// Set-up: add the component (or ask Instance), then Configure it before its first frame; Start
// starts the network. Without Configure it logs an error and offers no video.
//
// What callers can rely on:
// - ShowRewardedVideo's callback runs at most once per shown video, always with true, after
//   OnAdVideoFinished, and only if the network granted the reward while that video was on screen.
// - A video closed before the reward, a failed display and a request that returns false end
//   without a call: the caller offers its own way on (a close button, a timer).
// - OnAdVideoStarted and OnAdVideoFinished come in pairs: Started just before a video is shown,
//   Finished when it closes or fails to display.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "ads/AdSettings.h"
#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "engine/services/ads/AdNetwork.h"
#include "platform/CVSingleton.h"

namespace kx {
class ProtectedStore;
}

namespace CV {

class AdsManager : public CVSingleton<AdsManager> {
public:
    // Key of the stored consent flag in the protected store.
    static constexpr std::string_view kConsentSetKey = "ConsentSet";
#ifdef NDEBUG
    static constexpr bool kDevelopmentBuild = false;
#else
    static constexpr bool kDevelopmentBuild = true;
#endif

    using RewardCallback = std::function<void(bool)>;
    // A tracking parameter; the network receives its text form (monostate: empty text).
    using EventValue = std::variant<std::monostate, bool, std::int64_t, double, std::string>;
    using EventParameters = std::map<std::string, EventValue>;

    // Raised just before a video is shown.
    static inline kx::Event<> OnAdVideoStarted;
    // Raised when a shown video closes (or fails to display).
    static inline kx::Event<> OnAdVideoFinished;

    // In a development build, store the consent flag as true before start-up.
    bool _setDebugConsent = false;

    // Call before the component's first frame. `network` (required) and `store` must outlive
    // the component; with no `store` the consent flag reads false and is not kept. Settings
    // that are not well formed (AdSettings::Problem) are refused with an error: no video then.
    void Configure(AdSettings settings, kx::IAdNetwork* network, kx::ProtectedStore* store);

    // The stored consent flag ("ConsentSet"); false when absent.
    bool ConsentAsked() const;
    void SetConsentAsked(bool value);

    // Whether a video can be shown now: one is loaded and none is on screen.
    bool IsRewardedAdAvailable() const;
    // False, with no event and no call ever, when no video can be shown now. Else raises
    // OnAdVideoStarted, shows the video and returns true; `rewardCallback(true)` follows after the
    // close if the reward was granted.
    bool ShowRewardedVideo(RewardCallback rewardCallback);
    // Reports the user's consent to the network and stores ConsentAsked = true.
    void SetUserConsent();
    // Sends each parameter's text form under `eventType`.
    void TrackEvent(std::string_view eventType, const EventParameters& parameters = {});
    void ShowMediationDebugger();
    // Asks the network for the next video; a retry waiting for its back-off is dropped.
    void LoadRewardedAd();

    // Consecutive failed loads.
    int retryAttemptRewarded() const { return _retryAttemptRewarded; }
    // Real-time seconds from the `failures`-th failed load in a row to the next try: 2, 4, 8, 16,
    // 32, then 64 for every further failure.
    static float RetryDelaySeconds(int failures);
    // Text form of a tracking parameter: true/false, decimal integers, the shortest text that
    // reads back as the same double, strings unchanged.
    static std::string TextOf(const EventValue& value);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Initialize();
    static void AdsDebug(std::string_view text);
    kx::Routine RetryLoad(float seconds);

    void OnSdkInitializedEvent(const kx::AdSdkConfiguration& configuration);
    void OnRewardedAdLoadedEvent(const std::string& adUnitId, const kx::AdInfo& info);
    void OnRewardedAdFailedEvent(const std::string& adUnitId, const kx::AdError& error, const kx::AdInfo& info);
    void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const kx::AdError& error,
                                          const kx::AdInfo& info);
    void OnRewardedAdDisplayedEvent(const std::string& adUnitId, const kx::AdInfo& info);
    void OnRewardedAdClickedEvent(const std::string& adUnitId, const kx::AdInfo& info);
    void OnRewardedAdDismissedEvent(const std::string& adUnitId, const kx::AdInfo& info);
    void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const kx::AdReward& reward,
                                         const kx::AdInfo& info);

    // The manager that started the network; a second one stays idle.
    static inline AdsManager* running_ = nullptr;

    AdSettings settings_;
    kx::IAdNetwork* network_ = nullptr;
    kx::ProtectedStore* store_ = nullptr;

    RewardCallback _rewardedVideoCallback;
    bool _rewardApprovedWaitForVideoFinish = false;
    int _retryAttemptRewarded = 0;
    bool videoOnScreen_ = false;  // from a show request to its close or failed display
    bool initialized_ = false;
    kx::RoutineHandle retry_;
};

}  // namespace CV

#pragma once
// The ad network the desktop game ships with. It serves one video of its own: a load takes
// Settings::loadSeconds of real time and then a video is ready (or, with Settings::failLoads,
// the load fails with "no fill", so the caller's back-off can be watched); a show plays the
// full-screen DesktopAdvert, which the player closes early (dismissed, no reward) or watches to
// the end (reward, then dismissed after the end card). ShowMediationDebugger opens a small panel
// with the network's state (MediationDebuggerOverlay).
//
// Every event goes through an AdNetworkEventQueue and reaches the handlers at the start of a
// later frame, on the main thread. It is an engine Subsystem: its FrameBegin (after Input has
// read the frame) runs the load timer and the advert. Times are real seconds
// (Time::unscaledDeltaTime), so a paused game still loads and plays.
// While the advert or the debugger is up it holds InputCapture: see there for what the game and
// the UI must do about the input of those frames.
//
// Engine::Reset closes the advert and the debugger without events and forgets everything but
// the settings (a fresh, uninitialised network). Main thread only.
#include <cstddef>
#include <string>
#include <string_view>

#include "ads/DesktopAdvert.h"
#include "ads/MediationDebuggerOverlay.h"
#include "engine/core/Engine.h"
#include "engine/services/ads/AdNetwork.h"
#include "engine/services/ads/AdNetworkEventQueue.h"

namespace kx {
class AppSettings;
}  // namespace kx

class AdNetworkDesktop final : public kx::IAdNetwork, public kx::Subsystem {
public:
    // Error codes of this network.
    static constexpr int kErrorNoFill = 204;         // a load that found no video (failLoads)
    static constexpr int kErrorNotInitialized = -1;  // a load before Initialize
    static constexpr int kErrorNoAdUnit = -2;        // an empty ad unit identifier
    static constexpr int kErrorNotReady = -3;        // a show with no video ready for that unit
    static constexpr int kErrorAlreadyShowing = -4;  // a show while the advert is on screen
    static constexpr const char* kNetworkName = "Kestrix desktop";

    struct Settings {
        float loadSeconds = 1.5f;  // real seconds from a load request to its answer; >= 0
        bool failLoads = false;    // every load ends in kErrorNoFill

        // "ads.desktop.loadMilliseconds" (a whole number, 0..60000; default 1500) and
        // "ads.desktop.failLoads" (true/false; default false). A value out of range is reported
        // and the default stands.
        static Settings FromApp(const kx::AppSettings& app);
    };

    enum class LoadState { Idle, Loading, Ready };

    // What the debugger shows; also for tests.
    struct Status {
        bool initialized = false;
        bool hasUserConsent = false;
        bool verboseLogging = false;
        std::size_t sdkKeyLength = 0;  // 0: no key set
        std::string adUnitId;          // of the last load request
        LoadState load = LoadState::Idle;
        float loadSecondsLeft = 0;
        bool showing = false;
        float showSeconds = 0;  // of the advert on screen
        int loadsRequested = 0;
        int loadsFailed = 0;
        int failuresInARow = 0;
        int shows = 0;
        int failedDisplays = 0;
        int rewards = 0;
        int clicks = 0;
        int eventsTracked = 0;
        std::string lastEvent;
        kx::AdError lastError;  // code 0: none yet
    };

    AdNetworkDesktop();
    explicit AdNetworkDesktop(Settings settings);
    ~AdNetworkDesktop() override;
    AdNetworkDesktop(const AdNetworkDesktop&) = delete;
    AdNetworkDesktop& operator=(const AdNetworkDesktop&) = delete;

    // Takes effect for the next answer to a load (a load under way keeps its time).
    void SetSettings(Settings settings);
    const Settings& settings() const { return settings_; }

    void SetHandlers(kx::AdNetworkHandlers handlers) override;
    void SetSdkKey(std::string_view sdkKey) override;
    void SetVerboseLogging(bool enabled) override;
    void Initialize() override;
    void SetHasUserConsent(bool hasConsent) override;
    // While a load for the same unit is under way this does nothing (its answer is coming); with
    // a video ready for it, "loaded" comes in the next frame. Loading goes on while a video shows.
    void LoadRewardedAd(std::string_view adUnitId) override;
    // True from the frame the load finishes, one frame before its "loaded" reaches the handlers.
    bool IsRewardedAdReady(std::string_view adUnitId) override;
    void ShowRewardedAd(std::string_view adUnitId) override;
    void TrackEvent(std::string_view name, const std::map<std::string, std::string>& parameters) override;
    // Opens the debugger panel; a tap on it or Escape / the back key closes it.
    void ShowMediationDebugger() override;
    void CloseMediationDebugger();

    const Status& status() const { return status_; }
    bool isShowing() const { return advert_.isOpen(); }
    bool isDebuggerOpen() const { return debugger_.isOpen(); }
    const DesktopAdvert& advert() const { return advert_; }
    MediationDebuggerOverlay& debugger() { return debugger_; }

    // Events waiting for the next frame.
    std::size_t pendingCount() const { return queue_.pendingCount(); }

    void FrameBegin() override;
    void Reset() override;

private:
    kx::AdInfo Info() const { return {status_.adUnitId, kNetworkName}; }
    void Verbose(std::string_view text) const;
    void FinishLoad();

    kx::AdNetworkEventQueue queue_;  // registered before us: events posted in our FrameBegin go out next frame
    Settings settings_;
    Status status_;
    std::string readyAdUnitId_;
    std::string shownAdUnitId_;  // of the advert on screen
    DesktopAdvert advert_;
    MediationDebuggerOverlay debugger_;
};

/*
 * Simulates a rewarded-video network with a countdown and a built-in advert. LoadRewardedAd starts
 * the countdown, FrameBegin runs it down, and FinishLoad turns it into a ready video or a failure.
 * ShowRewardedAd uses up the ready video and opens the advert, whose click, reward and close
 * FrameBegin then reports. Outcomes are posted to queue_ after status_ is updated, so no handler
 * runs inside these calls. Loading and showing are tracked apart, which lets the next video load
 * while one plays.
 */
#include "ads/AdNetworkDesktop.h"

#include <cmath>
#include <utility>

#include "engine/core/Logger.h"
#include "engine/core/Time.h"
#include "engine/input/InputSubsystem.h"
#include "engine/services/config/AppSettings.h"

using kx::AdInfo;
using kx::AdNetworkHandlers;
using kx::AppSettings;
using kx::Engine;
using kx::InputSubsystem;
using kx::Logger;
using kx::Time;

namespace {

// Keep in step with the 1.5 s initial value of Settings::loadSeconds and the "using 1500" text: an
// out-of-range setting falls back to those, not to this constant.
constexpr int kDefaultLoadMilliseconds = 1500;
constexpr int kMaxLoadMilliseconds = 60000;

}  // namespace

AdNetworkDesktop::Settings AdNetworkDesktop::Settings::FromApp(const AppSettings& app) {
    Settings s;
    const int ms = app.GetInt("ads.desktop.loadMilliseconds", kDefaultLoadMilliseconds);
    // 2500 becomes 2.5 s, and 0 is allowed. For -1 or 60001 the branch leaves loadSeconds at its
    // initial 1.5.
    if (ms < 0 || ms > kMaxLoadMilliseconds) {
        Logger::Error("AdNetworkDesktop: \"ads.desktop.loadMilliseconds\" must be 0 to 60000, found " +
                      std::to_string(ms) + "; using 1500");
    } else {
        s.loadSeconds = static_cast<float>(ms) / 1000.0f;
    }
    s.failLoads = app.GetBool("ads.desktop.failLoads", false);
    return s;
}

AdNetworkDesktop::AdNetworkDesktop() : AdNetworkDesktop(Settings{}) {}

AdNetworkDesktop::AdNetworkDesktop(Settings settings) : debugger_(*this) {
    // Goes through the setter so that constructor arguments get the same check as later changes.
    SetSettings(settings);
    // Input reads the frame in its FrameBegin: it must come before ours.
    InputSubsystem::Instance();
    Engine::AddSubsystem(this);
}

AdNetworkDesktop::~AdNetworkDesktop() {
    // Pairs with AddSubsystem in the constructor, and comes first so the engine has let go of this
    // object before its parts are closed.
    Engine::RemoveSubsystem(this);
    advert_.Close();
    debugger_.Close();
}

void AdNetworkDesktop::SetSettings(Settings settings) {
    // The finite test is needed beside the sign test: NaN < 0 is false, and a NaN or infinite
    // countdown would never reach zero in FrameBegin, leaving the load without an answer. The 60 s
    // ceiling of FromApp is not applied here.
    if (!std::isfinite(settings.loadSeconds) || settings.loadSeconds < 0) {
        Logger::Error("AdNetworkDesktop: a load time must be 0 seconds or more; using 1.5");
        settings.loadSeconds = 1.5f;
    }
    settings_ = settings;
}

void AdNetworkDesktop::Verbose(std::string_view text) const {
    // The switch is tested after the caller has built its text, so a call made every frame would
    // pay for its strings even with logging off.
    if (status_.verboseLogging) Logger::Info("AdNetworkDesktop: " + std::string(text));
}

void AdNetworkDesktop::SetHandlers(AdNetworkHandlers handlers) { queue_.SetHandlers(std::move(handlers)); }

void AdNetworkDesktop::SetSdkKey(std::string_view sdkKey) {
    // Just the length is kept, so neither the status nor the log holds the key itself.
    status_.sdkKeyLength = sdkKey.size();
    Verbose("SDK key set (" + std::to_string(sdkKey.size()) + " characters)");
}

void AdNetworkDesktop::SetVerboseLogging(bool enabled) {
    // Stored before the message, which therefore appears when logging is turned on and stays
    // silent when it is turned off.
    status_.verboseLogging = enabled;
    Verbose("verbose logging on");
}

void AdNetworkDesktop::Initialize() {
    // A missing key is no more than a warning; initialisation still completes and posts its event.
    if (status_.sdkKeyLength == 0) Logger::Warning("AdNetworkDesktop: initialised without an SDK key");
    status_.initialized = true;
    Verbose("initialised");
    queue_.PostSdkInitialized({});
}

void AdNetworkDesktop::SetHasUserConsent(bool hasConsent) {
    status_.hasUserConsent = hasConsent;
    Verbose(std::string("user consent ") + (hasConsent ? "given" : "withdrawn"));
}

void AdNetworkDesktop::LoadRewardedAd(std::string_view adUnitId) {
    // For requests refused before a load starts. It leaves the load state and the current unit
    // alone, so a load under way or a ready video survives a bad request.
    const auto fail = [this](std::string id, int code, std::string message) {
        ++status_.loadsFailed;
        ++status_.failuresInARow;
        status_.lastError = {code, message};
        Verbose("load failed: " + message);
        queue_.PostRewardedAdLoadFailed(std::move(id), {code, std::move(message)}, {});
    };
    ++status_.loadsRequested;
    if (!status_.initialized)
        return fail(std::string(adUnitId), kErrorNotInitialized, "the network is not initialised");
    if (adUnitId.empty()) return fail({}, kErrorNoAdUnit, "no ad unit identifier");
    // Compared before adUnitId is overwritten below; afterwards the two would always match.
    const bool sameUnit = adUnitId == status_.adUnitId;
    if (sameUnit && status_.load == LoadState::Loading) return;  // its answer is coming
    status_.adUnitId = std::string(adUnitId);
    if (sameUnit && status_.load == LoadState::Ready) {
        queue_.PostRewardedAdLoaded(status_.adUnitId, Info());
        return;
    }
    // There is a single slot: asking for unit B while A is loading or ready replaces A, and the
    // countdown starts again in full.
    status_.load = LoadState::Loading;
    status_.loadSecondsLeft = settings_.loadSeconds;
    Verbose("loading a rewarded video for " + status_.adUnitId);
}

void AdNetworkDesktop::FinishLoad() {
    // Read when the countdown ends, so switching failLoads during a load decides how that load
    // turns out.
    if (settings_.failLoads) {
        // Back to Idle, so the next request for the same unit starts a new countdown instead of
        // being ignored as already loading.
        status_.load = LoadState::Idle;
        ++status_.loadsFailed;
        ++status_.failuresInARow;
        status_.lastError = {kErrorNoFill, "no fill (ads.desktop.failLoads is on)"};
        Verbose("load failed: " + status_.lastError.message);
        queue_.PostRewardedAdLoadFailed(status_.adUnitId, status_.lastError, {status_.adUnitId, kNetworkName});
        return;
    }
    status_.load = LoadState::Ready;
    status_.failuresInARow = 0;
    readyAdUnitId_ = status_.adUnitId;
    Verbose("rewarded video ready for " + status_.adUnitId);
    queue_.PostRewardedAdLoaded(status_.adUnitId, Info());
}

bool AdNetworkDesktop::IsRewardedAdReady(std::string_view adUnitId) {
    // A video loaded during a show counts as ready once the advert has closed; until then this
    // stays false, though the load state is already Ready.
    return status_.load == LoadState::Ready && !advert_.isOpen() && adUnitId == readyAdUnitId_;
}

void AdNetworkDesktop::ShowRewardedAd(std::string_view adUnitId) {
    const auto fail = [this, adUnitId](int code, std::string message) {
        ++status_.failedDisplays;
        status_.lastError = {code, message};
        Verbose("show failed: " + message);
        queue_.PostRewardedAdFailedToDisplay(std::string(adUnitId), {code, std::move(message)},
                                             {std::string(adUnitId), kNetworkName});
    };
    // Must come before the readiness test, which is also false while an advert is open and would
    // report kErrorNotReady instead.
    if (advert_.isOpen()) return fail(kErrorAlreadyShowing, "an advert is already on screen");
    if (!IsRewardedAdReady(adUnitId))
        return fail(kErrorNotReady, "no rewarded video is ready for '" + std::string(adUnitId) + "'");
    status_.load = LoadState::Idle;  // the video is used up
    readyAdUnitId_.clear();
    // Kept apart from status_.adUnitId, which a load requested during the show may change; the
    // advert's later events must still name the unit on screen.
    shownAdUnitId_ = std::string(adUnitId);
    status_.showing = true;
    status_.showSeconds = 0;
    ++status_.shows;
    advert_.Open();
    Verbose("showing the rewarded video");
    queue_.PostRewardedAdDisplayed(std::string(adUnitId), {std::string(adUnitId), kNetworkName});
}

void AdNetworkDesktop::TrackEvent(std::string_view name, const std::map<std::string, std::string>& parameters) {
    ++status_.eventsTracked;
    status_.lastEvent = std::string(name);
    Verbose("event \"" + status_.lastEvent + "\" with " + std::to_string(parameters.size()) + " parameters");
}

void AdNetworkDesktop::ShowMediationDebugger() {
    debugger_.Open();
    Verbose("mediation debugger opened");
}

void AdNetworkDesktop::CloseMediationDebugger() { debugger_.Close(); }

void AdNetworkDesktop::FrameBegin() {
    const float dt = Time::unscaledDeltaTime();
    // The debugger sits above the advert: it takes the frame's input while it is open, also in
    // the frame it closes, so the Escape that closes it does not close the advert too.
    const bool debuggerHadInput = debugger_.isOpen();
    if (debuggerHadInput) debugger_.Update();

    if (advert_.isOpen()) {
        const std::string& unit = shownAdUnitId_;
        const auto info = [&unit] { return AdInfo{unit, kNetworkName}; };  // only when posting: no per-frame copies
        // The results are handled in the order click, reward, close, so if the video ends and
        // closes in one frame the reward is still posted before the dismissal.
        const DesktopAdvert::Events e = advert_.Update(dt, !debuggerHadInput);
        status_.showSeconds = advert_.time();
        status_.clicks += e.clicked;
        if (e.clicked) {
            Verbose("advert clicked");
            queue_.PostRewardedAdClicked(unit, info());
        }
        if (e.finished) {
            ++status_.rewards;
            Verbose("advert watched to the end: reward granted");
            queue_.PostRewardedAdReceivedReward(unit, {"reward", 1}, info());
        }
        // The end may have been reported in an earlier frame, so videoFinished() is asked as well.
        // This affects just the log text; the reward depends on e.finished above.
        if (e.closed) {
            status_.showing = false;
            Verbose(e.finished || advert_.videoFinished() ? "advert closed" : "advert closed early: no reward");
            queue_.PostRewardedAdDismissed(unit, info());
        }
    }

    // Outside the advert block, so loading continues during a show. Even with loadSeconds at 0 the
    // answer waits for this step: 0 minus the frame time is not above 0, and FinishLoad runs here,
    // not inside the request.
    if (status_.load == LoadState::Loading) {
        status_.loadSecondsLeft -= dt;
        if (status_.loadSecondsLeft <= 0) {
            // Removes the overshoot: 0.010 s left minus a 0.016 s frame would otherwise show as
            // -0.006.
            status_.loadSecondsLeft = 0;
            FinishLoad();
        }
    }
}

void AdNetworkDesktop::Reset() {
    advert_.Close();
    debugger_.Close();
    // Also clears the initialised flag, the consent, the key length and verbose logging, so loads
    // are refused until Initialize is called again.
    status_ = Status{};
    readyAdUnitId_.clear();
    shownAdUnitId_.clear();
}

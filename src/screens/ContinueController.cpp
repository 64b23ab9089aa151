/*
 * Runs the revive offer as a small state machine on phase_. Appear starts a countdown, and the
 * ring's tween, a button or a video result moves the panel out of Counting and leads to one of the
 * three events. Handlers check the phase first and change it before raising an event, which is
 * what makes repeated taps and late callbacks harmless. A video without a reward goes back through
 * AppearAndClose for a new countdown. The reviveOpened flag in the data manager is set by Appear
 * and cleared on each way out.
 */
#include "screens/ContinueController.h"

#include <string>

#include "ads/AdsManager.h"
#include "audio/AudioController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTween.h"
#include "profile/DataManager.h"
#include "profile/LogKeys.h"
#include "profile/RSettings.h"

namespace {

void SetShown(kx::RectTransform* rt, bool shown) {
    if (rt != nullptr) rt->gameObject().SetActive(shown);
}
void SetShown(kx::GameObject* go, bool shown) {
    if (go != nullptr) go->SetActive(shown);
}

}  // namespace

int ContinueController::ReviveCost() { return RSettings::GetInt("ReviveCost"); }

// The video listener captures a plain this, so it must be removed before the object goes.
ContinueController::~ContinueController() { StopWaitingForVideo(); }

void ContinueController::OnDestroy() {
    StopWaitingForVideo();
    // Expires the weak pointers held by reward callbacks from this moment on, even if the object
    // itself is freed later.
    self_.reset();
}

void ContinueController::Start() {
    _dm = DataManager::instance();
    if (ads == nullptr) ads = CV::AdsManager::Instance();
    const std::string cost = std::to_string(ReviveCost());
    if (continueCostText != nullptr) continueCostText->SetText(cost);
    if (continueCostBigText != nullptr) continueCostBigText->SetText(cost);
    if (closerImage != nullptr) closerImage->SetFillAmount(1);
    // Both places are recorded before a layout is applied, because BigCoinLayout moves the no
    // button into the small coin button's place and VideoLayout moves it back.
    if (buyBtnRT != nullptr) smallCoinPos_ = buyBtnRT->anchoredPosition();
    if (noBtnRT != nullptr) noPos_ = noBtnRT->anchoredPosition();
    // Until this is set, AppearAndClose leaves the layout alone: an Appear before Start would
    // otherwise place the no button at the unrecorded {0, 0}.
    started_ = true;
    if (VideoReady())
        VideoLayout();
    else
        BigCoinLayout();
}

// The close of a video is only noted by its listener and acted on here, so a reward callback that
// comes between the two still revives. Once this has restarted the countdown, a reward for that
// video is ignored.
void ContinueController::Update() {
    // A video button whose video went away (used, expired) would only restart the countdown.
    if (phase_ == Phase::Counting && videoLayout_ && ads != nullptr && !ads->IsRewardedAdAvailable()) BigCoinLayout();
    // The video closed and no reward came with the close: the player gets a fresh countdown.
    if (phase_ == Phase::Video && videoClosed_) WatchRewardADFinished(false);
}

bool ContinueController::VideoReady() {
    return _dm != nullptr && ads != nullptr && ads->IsRewardedAdAvailable() && _dm->IsInternetAvailable();
}

void ContinueController::VideoLayout() {
    videoLayout_ = true;
    SetShown(watchBtnRT, true);
    SetShown(buyBtnRT, true);
    SetShown(buyBigBtnRT, false);
    if (noBtnRT != nullptr) noBtnRT->SetAnchoredPosition(noPos_);
}

void ContinueController::BigCoinLayout() {
    videoLayout_ = false;
    SetShown(watchBtnRT, false);
    SetShown(buyBigBtnRT, true);
    SetShown(buyBtnRT, false);
    if (noBtnRT != nullptr) noBtnRT->SetAnchoredPosition(smallCoinPos_);
}

void ContinueController::Report(std::string_view key, std::string_view param) {
    if (_dm != nullptr) _dm->LogEventWithParams(std::string(key), std::string(param));
}

bool ContinueController::Appear(int /*coins*/) {
    if (_dm == nullptr) _dm = DataManager::instance();
    if (_dm != nullptr) _dm->reviveOpened = true;
    ++_curCount;
    if (_curCount > 1) {
        // The run had its continue. A panel still up is taken away, so no button of it can
        // answer after this.
        _timeIsUP = true;
        // Has to be asked before Close, which sets the phase to Done and would make isOpen false.
        if (isOpen()) SlideOut();
        StopWaitingForVideo();
        Close();
        return false;
    }
    _timeIsUP = false;
    AppearAndClose();
    return true;
}

void ContinueController::AppearAndClose() {
    phase_ = Phase::Counting;
    // Decided afresh for every countdown: a video used or lost since the last one is not offered.
    if (started_) {
        if (VideoReady())
            VideoLayout();
        else
            BigCoinLayout();
    }
    if (rt != nullptr) {
        // Stops a slide-out that may still be running, which would pull the panel away again.
        kx::Tween::Kill(*rt);
        kx::Image* glitch = glitchImage;
        kx::UiTween::AnchorPos(*rt, {0, 0}, kSlideSeconds).SetEase(kx::Ease::OutBack).OnComplete([glitch] {
            if (glitch != nullptr) kx::UiTween::Color(*glitch, kx::Color(1, 1, 1, 1), kGlitchSeconds);
        });
    }
    SetShown(coinsGO, true);
    SetShown(starsGO, false);
    if (closerImage != nullptr) {
        kx::Image* ring = closerImage;
        // An older countdown must not survive a restart, or its end would close the panel before
        // the new ring is empty.
        kx::Tween::Kill(*ring);
        ring->SetFillAmount(1);
        // The fill falls evenly after the delay: 3 s after the start, 2.5 s of the 5 have run and
        // the ring stands at 0.5. An empty ring takes the same path as the no button.
        kx::Tween::To(
            *ring, [ring] { return ring->fillAmount(); }, [ring](float v) { ring->SetFillAmount(v); }, 0.0f,
            kCountdownSeconds)
            .SetEase(kx::Ease::Linear)
            .SetDelay(kCountdownDelay)
            .OnComplete([this] { DisappearAndClose(); });
    }
}

void ContinueController::StopCountdown() {
    if (closerImage != nullptr) kx::Tween::Kill(*closerImage);
}

void ContinueController::SlideOut() {
    if (rt != nullptr) {
        kx::Tween::Kill(*rt);
        kx::UiTween::AnchorPos(*rt, kHiddenPos, kSlideSeconds);
    }
    SetShown(coinsGO, false);
    SetShown(starsGO, true);
}

void ContinueController::DisappearAndClose() {
    // Covers a press during the slide-out or a video: only a running countdown can be declined.
    if (phase_ != Phase::Counting) return;
    _timeIsUP = true;
    Report(LogKeys::ContinueComplete, "NoCONTINUE");
    SlideOut();
    Close();
}

void ContinueController::Close() {
    if (_dm != nullptr) _dm->reviveOpened = false;
    StopCountdown();
    phase_ = Phase::Done;
    if (closedRaised_) return;  // a run leaves once
    closedRaised_ = true;
    ContinueClosed.Raise();
}

void ContinueController::Buy() {
    if (_timeIsUP || phase_ != Phase::Counting) return;
    const int cost = ReviveCost();
    // Exactly the cost is enough: at a cost of 50, 50 coins pass and 49 are refused. A refusal
    // leaves the phase and the ring as they are.
    if (_dm == nullptr || _dm->curCoins() < cost) {
        Denied();
        return;
    }
    // Set ahead of the event, so a second tap cannot raise it again.
    phase_ = Phase::Done;
    if (_dm != nullptr) _dm->reviveOpened = false;
    Report(LogKeys::ContinueComplete, "COINS");
    StopCountdown();
    SlideOut();
    ContinueRevive.Raise(true);
}

void ContinueController::Denied() {
    ++denied_;
    kx::RectTransform* button = videoLayout_ ? buyBtnRT : buyBigBtnRT;
    if (button != nullptr) {
        kx::Transform& t = button->transform();
        kx::Tween::Kill(t);
        // Levels the button first; a quick second press would otherwise start its shake from a
        // tilted angle.
        t.SetLocalEulerAngles({0, 0, 0});
        kx::Tween::PunchRotation(t, {0, 0, 10}, 0.5f, 8);
    }
    if (AudioController* ac = AudioController::instance()) ac->PlayEmpty();
}

void ContinueController::WatchAD() {
    if (_timeIsUP || phase_ != Phase::Counting) return;
    if (VideoReady()) {
        // Set before the video is asked for, since the reward callback acts only in this phase.
        phase_ = Phase::Video;
        StopCountdown();  // the ring keeps the fill it had
        videoClosed_ = false;
        // Ties each callback to its own video. If video 1 closes unrewarded and video 2 is
        // started, a late answer for 1 finds videoRequest_ at 2 and is dropped.
        const unsigned request = ++videoRequest_;
        if (videoFinishedListener_ == 0)
            videoFinishedListener_ = CV::AdsManager::OnAdVideoFinished.Add([this] { videoClosed_ = true; });
        std::weak_ptr<ContinueController*> weak = self_;
        const bool shown = ads->ShowRewardedVideo([weak, request](bool granted) {
            const auto self = weak.lock();
            if (!self || (*self)->videoRequest_ != request || (*self)->phase_ != Phase::Video) return;
            (*self)->WatchRewardADFinished(granted);
        });
        if (shown) return;
        // The video was refused, so the panel returns to Counting and shares the path of a video
        // that was not ready: a fresh countdown, with the layout chosen again.
        phase_ = Phase::Counting;
        StopWaitingForVideo();
    }
    BigCoinLayout();
    WatchRewardADFinished(false);
}

void ContinueController::StopWaitingForVideo() {
    // An id of 0 means no listener is held, so repeated calls are harmless.
    if (videoFinishedListener_ != 0) CV::AdsManager::OnAdVideoFinished.Remove(videoFinishedListener_);
    videoFinishedListener_ = 0;
    videoClosed_ = false;
}

void ContinueController::WatchRewardADFinished(bool result) {
    if (phase_ != Phase::Counting && phase_ != Phase::Video) return;
    StopWaitingForVideo();
    if (!result) {
        _timeIsUP = false;
        AppearAndClose();
        return;
    }
    phase_ = Phase::Done;
    if (_dm != nullptr) _dm->reviveOpened = false;
    Report(LogKeys::WatchedVideo, "REVIVE");
    Report(LogKeys::ContinueComplete, "VIDEO");
    StopCountdown();
    SlideOut();
    ContinueRevive.Raise(false);
}

void ContinueController::ClosePressed() { DisappearAndClose(); }

void ContinueController::HomePressed() {
    if (phase_ != Phase::Counting) return;
    // Leaving shuts out the other buttons during the slide, while the outcome is still to be
    // raised.
    phase_ = Phase::Leaving;
    _timeIsUP = true;
    StopCountdown();
    StartRoutine(Disappear(1));
}

void ContinueController::RestartPressed() {
    if (phase_ != Phase::Counting) return;
    phase_ = Phase::Leaving;
    _timeIsUP = true;
    StopCountdown();
    StartRoutine(Disappear(2));
}

kx::Routine ContinueController::Disappear(int s) {
    SlideOut();
    // The event waits for the slide-out to end, so listeners act once the panel has left; 1 raises
    // ContinueClosed, 2 ContinueRestart.
    co_await kx::WaitForSeconds(kSlideSeconds);
    Report(LogKeys::ContinueComplete, "NoCONTINUE");
    if (_dm != nullptr) _dm->reviveOpened = false;
    phase_ = Phase::Done;
    if (s == 1) {
        if (!closedRaised_) {
            closedRaised_ = true;
            ContinueClosed.Raise();
        }
    } else {
        ContinueRestart.Raise();
    }
}

#pragma once
// The continue panel of a failed run: one chance per run to revive for ReviveCost coins or for a
// rewarded video, under a countdown (0.5 s slide-in delay + 5 s ring). It reports through
// class-wide events and never touches the run: the ContinueRevive(true) listener deducts the
// coins. Every configured reference is set by the scene builder; times are scaled seconds.
//
// Every panel ends with exactly one outcome event per Appear that opened it: ContinueRevive,
// ContinueClosed or ContinueRestart. A press after the outcome (a second tap during the
// slide-out, a reward that arrives late) does nothing. A coin press with too few coins shakes the
// button and plays the denied cue; the countdown goes on. A video that closes without a reward
// restarts the countdown from a full ring. The video button is shown only when, at the start of a
// countdown, the device is online and a video is ready (and is dropped if the video goes away).
// Main thread only.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"

namespace kx {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace kx

namespace CV {
class AdsManager;
}

class DataManager;

class ContinueController : public kx::Component {
public:
    static constexpr float kSlideSeconds = 0.5f;
    static constexpr float kCountdownDelay = 0.5f;
    static constexpr float kCountdownSeconds = 5.0f;
    static constexpr float kGlitchSeconds = 0.5f;
    static constexpr kx::Vector2 kHiddenPos{-2500, 0};
    static constexpr int kDefaultReviveCost = 50;

    // true: revive for coins; false: revive for a video.
    static inline kx::Event<bool> ContinueRevive;
    static inline kx::Event<> ContinueClosed;
    static inline kx::Event<> ContinueRestart;

    // --- Configured.
    kx::RectTransform* rt = nullptr;
    kx::Text* continueCostText = nullptr;
    kx::Text* continueCostBigText = nullptr;
    kx::Image* closerImage = nullptr;  // radial fill: 1 full time left .. 0 time up
    kx::Image* glitchImage = nullptr;
    kx::RectTransform* buyBtnRT = nullptr;
    kx::RectTransform* buyBigBtnRT = nullptr;
    kx::RectTransform* watchBtnRT = nullptr;
    kx::RectTransform* noBtnRT = nullptr;
    kx::GameObject* coinsGO = nullptr;
    kx::GameObject* starsGO = nullptr;
    // Null: CV::AdsManager::Instance() at Start.
    CV::AdsManager* ads = nullptr;

    // --- State (read only outside).
    DataManager* _dm = nullptr;
    bool _timeIsUP = false;
    int _curCount = 0;

    ~ContinueController() override;

    // True when the panel opened; false (and ContinueClosed raised) when the run had its continue.
    // `coins` is not used.
    bool Appear(int coins);
    void Buy();
    void WatchAD();
    void ClosePressed();
    void HomePressed();
    void RestartPressed();
    // The video's end: true revives, false restarts the countdown. Ignored once the panel has
    // reported its outcome.
    void WatchRewardADFinished(bool result);

    // The revive cost of the remote settings.
    static int ReviveCost();
    // The panel is on screen waiting for a choice (counting down or showing a video).
    bool isOpen() const { return phase_ == Phase::Counting || phase_ == Phase::Video; }
    bool videoLayout() const { return videoLayout_; }
    // How many times a coin press was refused for want of coins.
    int deniedCount() const { return denied_; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    enum class Phase { Hidden, Counting, Video, Leaving, Done };

    void AppearAndClose();
    void DisappearAndClose();
    void Close();
    void SlideOut();
    void StopCountdown();
    void VideoLayout();
    void BigCoinLayout();
    bool VideoReady();
    void Denied();
    void Report(std::string_view key, std::string_view param);
    void StopWaitingForVideo();
    kx::Routine Disappear(int s);

    Phase phase_ = Phase::Hidden;
    bool started_ = false;
    bool videoLayout_ = false;
    bool closedRaised_ = false;
    bool videoClosed_ = false;
    int denied_ = 0;
    unsigned videoRequest_ = 0;
    kx::Vector2 smallCoinPos_{0, 0};
    kx::Vector2 noPos_{0, 0};
    kx::ListenerId videoFinishedListener_ = 0;
    // Reward callbacks hold this weakly: one that comes after the panel is gone finds it expired.
    std::shared_ptr<ContinueController*> self_ = std::make_shared<ContinueController*>(this);
};

#pragma once
// The heads-up display of a run: ammunition label, coin balance, the level's star slots, the
// full-screen "closer" that dims the course when a run ends, and the tap hand. A passive view:
// the run calls it, it raises nothing and stores nothing. Every field is configured by the scene
// builder before the scene completes; the component creates none of them.
//
// instance() is the first HUD created (a later one leaves it alone), null once that one is gone.
// Closer tweens run 0.5 s of scaled time with the tween library's default ease; neither operation
// stops a tween already running on the closer. Main thread only.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace kx {
class GameObject;
class Image;
class Sprite;
class Text;
}  // namespace kx

class AudioController;

class UIGameController : public kx::Component {
public:
    static constexpr float kCloserSeconds = 0.5f;

    static UIGameController* instance() { return instance_; }

    // --- Configured.
    kx::Text* bulletsLabel = nullptr;
    kx::Text* coinsAllText = nullptr;
    std::vector<kx::Image*> stars;  // in pick-up order
    std::shared_ptr<kx::Sprite> starsComplite;
    kx::Color starColor{1, 1, 1, 1};
    kx::Image* closer = nullptr;
    kx::Color closerColorFrom{0, 0, 0, 0};
    kx::Color closerColorTo{0, 0, 0, 0.6f};
    kx::GameObject* tutorTap = nullptr;

    // Taken from AudioController::instance() at Start; may stay null.
    AudioController* ac = nullptr;

    UIGameController();
    ~UIGameController() override;

    void UpdateCoinsLabel(int coins);
    // Shown as given ("7/12").
    void UpdateBulletsLabel(std::string_view bullets);
    // Lights slot i (the count of stars before this one); an index with no slot is ignored.
    void UpdateStar(int i);
    // Shows the closer at once; darkens it after `wait` seconds.
    void CloserAppear(float wait);
    // Fades the closer back to clear, then hides it.
    void CloserDisappear();
    void RemoveTutor();
    void AppearHandTutor();
    void PlayBtnSound();

protected:
    void Start() override;

private:
    static inline UIGameController* instance_ = nullptr;
};

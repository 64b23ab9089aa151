#pragma once
// The tutorial of a tutorial run: each time the spinning gun comes back near its start orientation
// (Euler z 270 degrees), time nearly stops and the hint invites a tap; the tap fires through the
// run controller. Disabled in the scene; the run enables it for a tutorial run only.
//
// Units: `t` in seconds of scaled time, angles in degrees of the gun body's Euler z in [0, 360).
// Slow motion is Time::timeScale kSlowScale with the physics step kStep x timeScale.
//
// Traps:
// - Until `rb` is handed over the angle is not read; `rooms` and the hint objects may be null.
// - OnDisable (also a scene unload) puts the time scale and the physics step back to normal if this
//   component slowed them, so a run that ends in slow motion never leaves the menu at 0.02.
#include <functional>

#include "engine/core/Component.h"

class Rooms;
namespace kx {
class GameObject;
class Rigidbody;
}  // namespace kx

class TutorController : public kx::Component {
public:
    static constexpr float kSlowScale = 0.02f;
    static constexpr float kStep = 0.02f;        // physics step at time scale 1, seconds
    static constexpr float kTapPause = 0.3f;     // scaled seconds after a tap before the angle is read
    static constexpr int kFirstLevelTaps = 100;  // on level 0 the tutorial lasts the whole level
    // Hint window (open) and the wider band around it (close), in degrees, both ends excluded.
    static constexpr float kOpenFrom = 250, kOpenTo = 290;
    static constexpr float kCloseFrom = 225, kCloseTo = 315;

    // The run's side of the tutorial; an empty hook goes to GameController::instance() (shots and
    // the end) and DataManager::instance() (the level).
    struct Hooks {
        std::function<void()> tutorShoot;
        std::function<void()> endTutor;
        std::function<int()> curLevel;
    };

    Rooms* rooms = nullptr;
    kx::GameObject* tutorNode = nullptr;  // the tutorial layer with its full-screen tap button
    kx::GameObject* tutorText = nullptr;  // the hint
    kx::Rigidbody* rb = nullptr;          // the gun's body, handed over by the run at set-up
    int tutorTaps = 0;
    int maxTaps = 0;
    float t = 0;
    bool tutorBegin = false;
    Hooks hooks;

    // The tap button of the tutorial layer. The first tap only starts the tutorial.
    void TutorPressed();
    // Shows the tutorial layer alone (focus loss during a tutorial run).
    void OpenJustTap();
    void OpenTutor();
    void CloseTutor();

protected:
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    void Show(bool visible);
    bool slowed_ = false;  // this component set the slow motion
};

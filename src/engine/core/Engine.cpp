/*
 * Drives the frame: Step advances the clocks, runs starts, physics steps, updates and drawing,
 * then does the destruction and scene work put off until then. Scaled time collects in an
 * accumulator that FixedSteps spends in whole steps, the remainder waiting for the next frame.
 * Focus and pause changes set a wish to suspend, which Step carries out once its frame is over,
 * while resuming takes effect at once. All of this shares one State, and Reset puts it and the
 * clock back to their defaults.
 */
#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/routine/Routine.h"
#include "engine/tween/TweenManager.h"

namespace kx {
namespace {

struct State {
    std::vector<Subsystem*> subsystems;
    std::vector<void (*)()> resetHooks;
    // Scaled seconds not yet stepped; below one step whenever FixedSteps returns.
    double accumulator = 0;
    bool inFrame = false;
    bool suspended = false;
    bool suspendAtFrameEnd = false;
};

State& S() {
    // Built on first use, so a registration made from another file's static initialiser finds it
    // ready.
    static State s;
    return s;
}

template <class F>
void ForEachSubsystem(F&& f) {
    auto& list = S().subsystems;
    // By index with the size read anew: a subsystem added by a hook may move the vector's storage,
    // and is still reached in the same pass. Hooks run in the order of registration.
    for (size_t i = 0; i < list.size(); ++i) f(*list[i]);
}

}  // namespace

void Engine::FixedSteps(float scaledDelta) {
    State& s = S();
    // With a step of 0.02 and frames of 1/60, the first frame leaves 0.0167 and takes no step; the
    // second reaches 0.0333, takes one and keeps 0.0133.
    s.accumulator += scaledDelta;
    int steps = 0;
    for (;;) {
        const float step = Time::EffectiveFixedDeltaTime();  // may change inside a step
        if (s.accumulator < step) break;
        // Tested only when another step is due, so a frame that needs exactly 64 steps keeps its
        // remainder. At 0.02 a step the limit is 1.28 scaled seconds.
        if (steps == Engine::kMaxFixedStepsPerFrame) {
            s.accumulator = 0;  // too far behind: drop the rest rather than spiral
            break;
        }
        s.accumulator -= step;
        ++steps;
        // Clock and delta are set before the hooks, so that time() and deltaTime() read physics
        // values inside FixedUpdate and FixedStep.
        Time::fixedTime_ += step;
        Time::inFixedStep_ = true;
        Time::deltaTime_ = step;
        World::ForEachLiveWith(Component::kIdleFixedUpdate, [](Component& c) { c.FixedUpdate(); });
        ForEachSubsystem([step](Subsystem& sub) { sub.FixedStep(step); });
        Time::inFixedStep_ = false;
    }
}

float Time::deltaTime() { return deltaTime_; }
float Time::time() { return static_cast<float>(inFixedStep_ ? fixedTime_ : time_); }
float Time::fixedUnscaledDeltaTime() {
    const float scale = EffectiveTimeScale();
    // A step of 0.02 at scale 0.5 lasts 0.04 real seconds. At scale 0 the plain step is returned,
    // which avoids a division by zero.
    return scale > 0 ? EffectiveFixedDeltaTime() / scale : EffectiveFixedDeltaTime();
}

bool Engine::inFrame() { return S().inFrame; }
double Engine::fixedStepPhase() { return S().accumulator; }
void Engine::ResetFixedStepPhase() { S().accumulator = 0; }

void Engine::Step(float unscaledDelta) {
    State& s = S();
    if (s.suspended) {
        // Only the picture is kept fresh (the window may need redrawing); nothing advances.
        s.inFrame = true;
        ForEachSubsystem([](Subsystem& sub) { sub.Render(); });
        s.inFrame = false;
        return;
    }
    s.inFrame = true;
    ++Time::frameCount_;
    const float unscaled = std::max(unscaledDelta, 0.0f);
    // The cap applies to scaled time alone: at scale 1 and a maximum of 1/3, a stall of 2 seconds
    // moves the game by 1/3 but the unscaled clocks by 2.
    const float scaled = std::min(unscaled, Time::maximumDeltaTime) * Time::EffectiveTimeScale();
    Time::unscaledDeltaTime_ = unscaled;
    Time::unscaledTime_ += unscaled;
    Time::realtime_ += unscaled;
    Time::time_ += scaled;

    ForEachSubsystem([](Subsystem& sub) { sub.FrameBegin(); });
    World::RunStarts();
    FixedSteps(scaled);

    // The physics steps left their own step in deltaTime_; Update and what follows need the
    // frame's.
    Time::deltaTime_ = scaled;
    World::ForEachLiveWith(Component::kIdleUpdate, [](Component& c) { c.Update(); });
    RoutineScheduler::ResumeDue();
    TweenManager::Update(scaled, unscaled);
    World::ForEachLiveWith(Component::kIdleLateUpdate, [](Component& c) { c.LateUpdate(); });
    ForEachSubsystem([](Subsystem& sub) { sub.Render(); });

    World::ProcessDestroys(scaled);
    SceneManager::EndOfFrame();
    World::Compact();
    ForEachSubsystem([](Subsystem& sub) { sub.FrameEnd(); });
    s.inFrame = false;
    // Taken only here, so the frame finishes its updates, destruction and scene work before
    // subsystems are told to hold.
    if (s.suspendAtFrameEnd) {
        s.suspendAtFrameEnd = false;
        ApplySuspension(true);
    }
}

void Engine::Run(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Step(dt);
}

void Engine::SetFocus(bool hasFocus) {
    // Stored before the notices go out, so a hook that asks Application::isFocused() gets the new
    // answer. The suspension is worked out after them and so respects a runInBackground changed by
    // a hook.
    Application::focused_ = hasFocus;
    World::ForEachOn([hasFocus](Component& c) { c.OnApplicationFocus(hasFocus); });
    UpdateSuspension();
}

void Engine::SetPause(bool paused) {
    Application::paused_ = paused;
    World::ForEachOn([paused](Component& c) { c.OnApplicationPause(paused); });
    UpdateSuspension();
}

bool Engine::suspended() { return S().suspended; }

void Engine::UpdateSuspension() {
    State& s = S();
    const bool wanted = !Application::runInBackground && (!Application::focused_ || Application::paused_);
    if (wanted) {
        if (!s.suspended) s.suspendAtFrameEnd = true;
        return;
    }
    // Also cancels a suspension still waiting: focus lost and regained between two frames never
    // reaches Subsystem::Suspend.
    s.suspendAtFrameEnd = false;
    ApplySuspension(false);
}

void Engine::ApplySuspension(bool suspended) {
    State& s = S();
    // Subsystems hear of changes only, so repeated notices do not suspend or resume them twice.
    if (s.suspended == suspended) return;
    s.suspended = suspended;
    ForEachSubsystem([suspended](Subsystem& sub) { sub.Suspend(suspended); });
}

void Engine::AddSubsystem(Subsystem* subsystem) {
    auto& list = S().subsystems;
    // A second registration is ignored; otherwise the subsystem's hooks would run twice a frame.
    if (std::find(list.begin(), list.end(), subsystem) == list.end()) list.push_back(subsystem);
}

void Engine::RemoveSubsystem(Subsystem* subsystem) { std::erase(S().subsystems, subsystem); }

void Engine::Reset() {
    S().suspendAtFrameEnd = false;
    // Resumes first, so subsystems that were holding get their Suspend(false) before they are
    // reset. Registered subsystems and reset hooks stay registered.
    ApplySuspension(false);
    SceneManager::Reset();
    RoutineScheduler::Clear();
    TweenManager::Clear();
    World::Reset();
    ForEachSubsystem([](Subsystem& sub) { sub.Reset(); });
    // The clock and settings go back only after the teardown, so whatever hooks changed in them
    // while objects were destroyed is overwritten too.
    S().accumulator = 0;
    S().inFrame = false;
    Time::timeScale = 1.0f;
    Time::fixedDeltaTime = 0.02f;
    Time::maximumDeltaTime = 1.0f / 3.0f;
    Time::deltaTime_ = 0;
    Time::unscaledDeltaTime_ = 0;
    Time::time_ = 0;
    Time::unscaledTime_ = 0;
    Time::realtime_ = 0;
    Time::levelLoadTime_ = 0;
    Time::fixedTime_ = 0;
    Time::frameCount_ = 0;
    Time::inFixedStep_ = false;
    Application::targetFrameRate = -1;
    Application::multiTouchEnabled = true;
    Application::runInBackground = false;
    Application::focused_ = true;
    Application::paused_ = false;
    Application::quitRequested_ = false;
    // Last, so that the hooks find the engine already at its defaults.
    for (auto hook : S().resetHooks) hook();
}

void Engine::AddResetHook(void (*hook)()) {
    auto& hooks = S().resetHooks;
    if (std::find(hooks.begin(), hooks.end(), hook) == hooks.end()) hooks.push_back(hook);
}

}  // namespace kx

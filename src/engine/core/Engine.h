#pragma once
// The main loop. One Step is one frame:
//   starts of new components, fixed steps (FixedUpdate, then each subsystem's FixedStep),
//   Update, routines, tweens, LateUpdate, subsystems' Render, then deferred destruction and
//   scene loads. The window calls Step with measured frame times; tests call it with a fixed dt
//   and get the same result every run.
#include <vector>

namespace kx {

// A part of the engine that plugs into the loop (physics, input, rendering, audio, services).
// Every hook runs on the main thread.
class Subsystem {
public:
    virtual ~Subsystem() = default;
    // Before anything else of the frame (input is read here).
    virtual void FrameBegin() {}
    // After the FixedUpdate of every component, once per physics step of `dt` scaled seconds.
    virtual void FixedStep(float /*dt*/) {}
    // After LateUpdate.
    virtual void Render() {}
    // After deferred destruction and scene loads.
    virtual void FrameEnd() {}
    // Engine::Reset: drop all state tied to objects.
    virtual void Reset() {}
    // The engine stops (true) or resumes (false) advancing: hold whatever runs on its own clock.
    virtual void Suspend(bool /*suspended*/) {}
};

class Engine {
public:
    // One frame of `unscaledDelta` real seconds (negative reads as 0).
    static void Step(float unscaledDelta);
    // Steps `frames` frames of `dt` each.
    static void Run(int frames, float dt = 1.0f / 60.0f);
    static bool inFrame();
    // Seconds of scaled time waiting for the next physics step. With a frame time that is not a
    // whole number of steps, the frames that take a step depend on it: a recorded run restarts it
    // at 0 when the run begins, so a replay from a fresh world steps on the same frames.
    static double fixedStepPhase();
    static void ResetFixedStepPhase();

    // Focus and pause notices, to every enabled component of an active object. Unless
    // Application::runInBackground, losing focus or pausing also suspends the engine: the frame
    // after the notice still runs in full (it sees the cancelled touches), then Step only draws
    // (no clock, physics, updates, routines, tweens or scene loads) until focus is back and the
    // pause over. Resuming is immediate, and no time passed while suspended is ever stepped.
    static void SetFocus(bool hasFocus);
    static void SetPause(bool paused);
    static bool suspended();

    static void AddSubsystem(Subsystem* subsystem);
    static void RemoveSubsystem(Subsystem* subsystem);

    // Destroys every object (with hooks), routine and tween, forgets the registered scenes and
    // resets the clock and settings, then runs the reset hooks. Tests call it between cases.
    static void Reset();
    // Process-wide state outside the engine (singleton slots) that a Reset must clear too.
    static void AddResetHook(void (*hook)());

    // At most this many physics steps per frame; the rest of a long frame is dropped.
    static constexpr int kMaxFixedStepsPerFrame = 64;

private:
    static void FixedSteps(float scaledDelta);
    static void UpdateSuspension();
    static void ApplySuspension(bool suspended);
};

}  // namespace kx

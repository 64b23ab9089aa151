// The engine holds still while the app is in the background: nothing of the game advances, the
// picture is still drawn, sound is held, and coming back steps no time that passed meanwhile.
#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "support/EngineFixture.h"

using namespace kx;

namespace {

// Checks what stands still while the engine is suspended, and that it continues without a jump. A
// ticker counts updates, fixed steps and routine steps, a tween moves its object, and a test
// subsystem counts the frame calls it receives. The tests gather these with the clocks into
// snapshots, and compare the snapshots before, during and after a loss of focus or a pause. The
// request is made between frames, takes effect after the next full frame, and is undone at once on
// return.
class Ticker : public Component {
public:
    int updates = 0, fixed = 0, routineSteps = 0;
    Routine Count() {
        for (;;) {
            ++routineSteps;
            co_await NextFrame();
        }
    }

protected:
    void Update() override { ++updates; }
    void FixedUpdate() override { ++fixed; }
};

// Stands in the subsystem list to tell the two kinds of frame apart: a suspended frame still calls
// Render but not FrameBegin.
class Draws : public Subsystem {
public:
    int renders = 0, begins = 0;
    bool suspendedNow = false;
    void FrameBegin() override { ++begins; }
    void Render() override { ++renders; }
    void Suspend(bool s) override { suspendedNow = s; }
};

struct Snapshot {
    double time;
    float unscaled;
    double realtime;
    std::int64_t frame;
    int updates, fixed, routineSteps;
    float x;
    // Compares all members exactly, floating-point ones included, so even a tiny advance of a
    // clock or of the tween makes two snapshots differ.
    bool operator==(const Snapshot&) const = default;
};

class SuspendTest : public EngineTest {
protected:
    Draws draws;
    Ticker* ticker = nullptr;
    Transform* moving = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        AudioSystem::Start(AudioSystem::Mode::Null);
        // The engine is given the address of a fixture member, so the subsystem has to be removed
        // before the fixture goes away.
        Engine::AddSubsystem(&draws);
        GameObject* go = GameObject::Create("ticker");
        ticker = go->AddComponent<Ticker>();
        ticker->StartRoutine(ticker->Count());
        moving = &go->transform();
        // Ten seconds outlast the 64 or so unsuspended frames of the longest test, so the tween is
        // still moving whenever a snapshot is compared.
        Tween::LocalMoveX(*moving, 100.0f, 10.0f);
    }
    void TearDown() override {
        // Taken out before the base class tears down, so that step no longer reaches draws.
        Engine::RemoveSubsystem(&draws);
        EngineTest::TearDown();
    }
    Snapshot Now() const {
        return {Time::timeAsDouble(), Time::unscaledTime(), Time::realtimeSinceStartup(), Time::frameCount(),
                ticker->updates,      ticker->fixed,        ticker->routineSteps,         moving->localPosition().x};
    }
};

TEST_F(SuspendTest, FocusLossOrPauseHoldsEverythingButTheDrawingAfterOneFullFrame) {
    enum class Via { Focus, Pause };
    // Both reasons go through the same fixture in turn, so the second round also shows that a
    // resumed engine can be suspended again.
    for (Via via : {Via::Focus, Via::Pause}) {
        Frames(30);
        via == Via::Focus ? Engine::SetFocus(false) : Engine::SetPause(true);
        EXPECT_FALSE(Engine::suspended()) << "the frame that carries the notice still runs";
        const Snapshot before = Now();
        // This frame runs in full and advances the frame count; the suspension begins when it has
        // finished.
        Frames(1);
        ASSERT_TRUE(Engine::suspended());
        EXPECT_GT(Now().frame, before.frame);
        EXPECT_TRUE(draws.suspendedNow);
        ASSERT_NE(AudioSystem::nullBackend(), nullptr);
        EXPECT_TRUE(AudioSystem::nullBackend()->held());

        // Taken after the suspension began, because the last full frame still changed the clocks
        // and counters.
        const Snapshot held = Now();
        const int renders = draws.renders, begins = draws.begins;
        Frames(120);
        // Passes five seconds in one step. With the 120 frames before it this makes 121 renders,
        // yet the snapshot must stay equal.
        Engine::Step(5.0f);  // however long the frames the window measures
        EXPECT_EQ(Now(), held);
        EXPECT_EQ(draws.renders, renders + 121) << "the window is still drawn";
        EXPECT_EQ(draws.begins, begins) << "no input or audio frame";

        via == Via::Focus ? Engine::SetFocus(true) : Engine::SetPause(false);
        // Coming back takes effect inside the call, for the engine, its subsystems and the sound,
        // without waiting for a frame.
        EXPECT_FALSE(Engine::suspended());
        EXPECT_FALSE(draws.suspendedNow);
        EXPECT_FALSE(AudioSystem::nullBackend()->held());
        Frames(1);
        const Snapshot resumed = Now();
        // The first frame back adds its own 1/60 s and nothing of the two seconds and more spent
        // suspended.
        EXPECT_NEAR(resumed.time - held.time, 1.0 / 60.0, 1e-6) << "no time jump on coming back";
        EXPECT_EQ(resumed.updates, held.updates + 1);
        EXPECT_EQ(resumed.routineSteps, held.routineSteps + 1);
        EXPECT_GT(resumed.x, held.x);
    }
}

TEST_F(SuspendTest, ComingBackBeforeAFrameOrRunningInTheBackgroundNeverSuspends) {
    Engine::SetFocus(false);
    Engine::SetFocus(true);
    // The suspension is decided when a frame runs, and by then the focus has returned.
    Frames(1);
    EXPECT_FALSE(Engine::suspended()) << "a blink of focus between two frames";

    // Both reasons must be gone before it resumes.
    Engine::SetFocus(false);
    Engine::SetPause(true);
    Frames(1);
    Engine::SetFocus(true);
    // Focus is back but the pause still holds, so the engine stays suspended until
    // SetPause(false).
    EXPECT_TRUE(Engine::suspended());
    Engine::SetPause(false);
    EXPECT_FALSE(Engine::suspended());

    // With this set, a loss of focus alone no longer suspends: all ten frames reach Update.
    Application::runInBackground = true;
    Engine::SetFocus(false);
    const int updates = ticker->updates;
    Frames(10);
    EXPECT_FALSE(Engine::suspended());
    EXPECT_EQ(ticker->updates, updates + 10);

    // A reset (between tests, or at exit) never leaves the engine or its sound held.
    Application::runInBackground = false;
    // Focus is still lost from the step above, so both reasons are present when Reset is called,
    // and it has to clear them both.
    Engine::SetPause(true);
    Frames(1);
    ASSERT_TRUE(Engine::suspended());
    Engine::Reset();
    EXPECT_FALSE(Engine::suspended());
    // Reset must also tell the subsystems that the suspension is over; clearing the engine's own
    // state would leave this flag set.
    EXPECT_FALSE(draws.suspendedNow);
    EXPECT_TRUE(Application::isFocused());
}

}  // namespace

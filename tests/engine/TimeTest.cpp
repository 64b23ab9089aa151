// The loop's clock and its fixed physics steps.
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "support/EngineFixture.h"

using namespace kx;

namespace {

// Checks how frame time becomes game time and fixed physics steps. A component counts its fixed
// steps and records the delta it saw in the last one, while the tests vary time scale, step length
// and frame length. The counter is cleared after one warm-up frame, so only the measured frames
// count. Long frames are limited twice: by the largest delta and by the number of steps a frame
// may run.
class StepCounter : public Component {
public:
    int steps = 0;
    float lastStepDelta = 0;

protected:
    void FixedUpdate() override {
        ++steps;
        // During a fixed step deltaTime must read as the fixed step and not as the frame's time;
        // the first test compares it with the configured value.
        lastStepDelta = Time::deltaTime();
    }
};

class Clock : public EngineTest {};

TEST_F(Clock, FixedStepsComeFromAnAccumulator) {
    struct Case {
        float timeScale;
        float fixedDelta;
        int frames;
        int expectedSteps;
    };
    // Expected steps are real seconds times scale divided by step length. In the last case, one
    // second at scale 0.02 gives 0.02 s of game time, and 0.02 / 0.0004 is 50.
    const Case cases[] = {
        {1.0f, 0.02f, 60, 50},     // one second at 60 fps
        {0.5f, 0.02f, 60, 25},     // half speed
        {0.0f, 0.02f, 60, 0},      // stopped
        {0.02f, 0.0004f, 60, 50},  // slow motion with a matching step stays at 50 steps a second
    };
    for (const Case& c : cases) {
        Engine::Reset();
        Time::timeScale = c.timeScale;
        Time::fixedDeltaTime = c.fixedDelta;
        auto* counter = GameObject::Create("c")->AddComponent<StepCounter>();
        Frames(1);  // Start
        counter->steps = 0;
        Frames(c.frames);
        // One step of tolerance, because the time left over in the accumulator can push a step
        // into or out of the measured frames.
        EXPECT_NEAR(counter->steps, c.expectedSteps, 1) << "scale " << c.timeScale;
        if (c.expectedSteps) {
            EXPECT_FLOAT_EQ(counter->lastStepDelta, c.fixedDelta);
        }
    }
}

TEST_F(Clock, AHitchIsClampedAndCatchUpIsBounded) {
    auto* counter = GameObject::Create("c")->AddComponent<StepCounter>();
    Frames(1);
    counter->steps = 0;
    Frames(1, 5.0f);  // a five-second stall
    EXPECT_NEAR(Time::deltaTime(), Time::maximumDeltaTime, 1e-6);
    // Without the clamp, five seconds at 0.02 s a step would need 250 steps in this one frame.
    EXPECT_LE(counter->steps, 17);
    // Only the scaled delta is clamped; the unscaled one reports the whole stall.
    EXPECT_NEAR(Time::unscaledDeltaTime(), 5.0f, 1e-6);

    counter->steps = 0;
    // At this length 0.3 s would ask for about 3000 steps, so the per-frame limit decides the
    // count and the loop stops there.
    Time::fixedDeltaTime = 0.0001f;
    Frames(1, 0.3f);
    EXPECT_EQ(counter->steps, Engine::kMaxFixedStepsPerFrame);
}

TEST_F(Clock, ClocksAdvanceAsTheyShould) {
    Time::timeScale = 0.25f;
    // Sixty frames are one real second, which at a quarter scale is 0.25 s of game time.
    Frames(60);
    EXPECT_EQ(Time::frameCount(), 60);
    EXPECT_NEAR(Time::time(), 0.25, 1e-4);
    EXPECT_NEAR(Time::unscaledTime(), 1.0, 1e-4);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 1.0, 1e-4);
    Time::timeScale = -3;  // read as stopped, never backwards
    Frames(10);
    EXPECT_NEAR(Time::time(), 0.25, 1e-4);
}

}  // namespace

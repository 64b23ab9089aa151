// The physics step follows Time::fixedDeltaTime and timeScale, also when both change at run time.
#include <algorithm>
#include <cmath>

#include "PhysicsScenario.h"

using namespace kx;
using namespace scenario;

namespace {

class TimeStep : public PhysicsTest {
protected:
    // Frames of 1/60 s real time until `gameSeconds` of physics time have passed.
    static void RunGameTime(float gameSeconds) {
        const float until = Time::fixedTime() + gameSeconds - 0.5f * Time::fixedDeltaTime;
        for (int guard = 0; Time::fixedTime() < until && guard < 100000; ++guard) Frames(1, 1.0f / 60.0f);
    }

    struct Path {
        Vector3 position;
        float turn;
    };
    // A thrown, spinning gun: where it is after one second of game time.
    static Path Throw(float timeScale, float fixedDelta) {
        Engine::Reset();
        Time::timeScale = timeScale;
        Time::fixedDeltaTime = fixedDelta;
        GameObject* gun = Box("gun", {0, 0, 0}, Kind::Dynamic, {1, 0.4f, 0});
        Rigidbody& rb = Body(gun);
        rb.SetMass(2);
        rb.SetDrag(0.2f);
        rb.AddImpulseAtPosition({6, 4, 0}, {0.3f, -0.1f, 0});
        RunGameTime(1.0f);
        return {gun->transform().position(), rb.rotationZDegrees()};
    }
};

TEST_F(TimeStep, SlowMotionCoversTheSamePathAsNormalTime) {
    const Path normal = Throw(1.0f, 0.02f);
    const Path slow = Throw(0.02f, 0.0004f);  // the tutorial's slow motion
    const float length = glm::length(normal.position);
    ASSERT_GT(length, 2.0f);
    EXPECT_LT(glm::length(slow.position - normal.position), 0.03f * length);
    EXPECT_NEAR(slow.turn, normal.turn, 0.03f * 360.0f);
}

TEST_F(TimeStep, SwitchingSlowMotionOnAndOffMidFlightStaysOnTheSamePath) {
    const Path reference = Throw(1.0f, 0.02f);
    Engine::Reset();
    GameObject* gun = Box("gun", {0, 0, 0}, Kind::Dynamic, {1, 0.4f, 0});
    Rigidbody& rb = Body(gun);
    rb.SetMass(2);
    rb.SetDrag(0.2f);
    rb.AddImpulseAtPosition({6, 4, 0}, {0.3f, -0.1f, 0});
    for (int phase = 0; phase < 4; ++phase) {  // 0.25 s each, alternating as the tutorial does
        const bool slow = phase % 2 == 1;
        Time::timeScale = slow ? 0.02f : 1.0f;
        Time::fixedDeltaTime = 0.02f * Time::timeScale;
        RunGameTime(0.25f);
    }
    EXPECT_LT(glm::length(gun->transform().position() - reference.position), 0.03f * glm::length(reference.position));
}

TEST_F(TimeStep, ARestingStackStaysPutInSlowMotion) {
    Box("floor", {0, -0.5f, 0}, Kind::Static, {10, 1, 0});
    GameObject* low = Box("low", {0, 0.5f, 0}, Kind::Dynamic);
    GameObject* high = Box("high", {0, 1.5f, 0}, Kind::Dynamic);
    Steps(100);
    const Vector3 lowAt = low->transform().position(), highAt = high->transform().position();
    Time::timeScale = 0.02f;
    Time::fixedDeltaTime = 0.0004f;
    RunGameTime(0.5f);  // 1250 tiny steps
    EXPECT_LT(glm::length(low->transform().position() - lowAt), 0.01f);
    EXPECT_LT(glm::length(high->transform().position() - highAt), 0.01f);
    EXPECT_LT(glm::length(Body(high).velocity()), 0.05f);
}

TEST_F(TimeStep, AFastGunDoesNotTunnelThroughAThinBeam) {
    Box("beam", {0, 5, 0}, Kind::Static, {6, 0.1f, 0});
    GameObject* gun = Box("gun", {0, 0, 0}, Kind::Dynamic, {0.3f, 0.3f, 0});
    Body(gun).SetContinuous(true);
    Body(gun).SetUseGravity(false);
    Body(gun).SetVelocity({0, 90, 0});  // 1.8 units a step against a beam 0.1 thick
    Steps(10);
    EXPECT_LT(gun->transform().position().y, 5.0f);
}

class SlowMotionObstacles : public PhysicsTest {};

TEST_F(SlowMotionObstacles, AnObstacleTurnedPerFrameStrikesNoHarderThanTheKinematicSpeedLimit) {
    // In slow motion the game still turns the bar 3 degrees every rendered frame: in game time that
    // is over 150 radians a second. The drive is capped, so the hit stays a shove.
    Time::timeScale = 0.02f;
    Time::fixedDeltaTime = 0.0004f;
    PhysicsWorld::SetGravity({0, 0, 0});
    GameObject* bar = Box("rotator", {0, 0, 0}, Kind::Kinematic, {4, 0.3f, 0});
    GameObject* ball = Ball("ball", {1.2f, 0.6f, 0}, 0.25f);
    float angle = 0;
    float fastest = 0;
    for (int frame = 0; frame < 30; ++frame) {
        angle += 3;
        bar->transform().SetEulerAngles({0, 0, angle});
        Frames(1, 1.0f / 60.0f);
        fastest = std::max(fastest, glm::length(Body(ball).velocity()));
    }
    EXPECT_GT(fastest, 1.0f);  // it was hit
    EXPECT_LT(fastest, 1.5f * PhysicsWorld::maxKinematicSpeed());
}

}  // namespace

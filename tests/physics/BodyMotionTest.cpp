// How bodies move: gravity, impulses at a point, centre of mass, kinematic bodies, MovePosition,
// freezing, mass and the error paths of the setters.
#include <cmath>

#include "PhysicsScenario.h"
#include "engine/core/Logger.h"

using namespace kx;
using namespace scenario;

namespace {

// Each test starts from the fixture's world and steps of 0.02 s, so the expected distances below
// come from step counts: 50 steps are one second.
class BodyMotion : public PhysicsTest {};

TEST_F(BodyMotion, AFallFromRestForOneSecondDropsHalfGTSquared) {
    GameObject* o = Box("falling", {0, 10, 0}, Kind::Dynamic);
    Body(o).SetDrag(0);
    // Stepwise integration need not hit the exact formula. Updating velocity before position gives
    // 9.81 * 0.0004 * 1275 = 5.003, which is 0.098 over 4.905 and inside the 0.147 allowed.
    Steps(50);  // 1 s
    const float drop = 10.0f - o->transform().position().y;
    EXPECT_NEAR(drop, 4.905f, 0.03f * 4.905f);
    EXPECT_NEAR(Body(o).velocity().y, -9.81f, 0.03f * 9.81f);
    EXPECT_FLOAT_EQ(o->transform().position().x, 0.0f);
}

TEST_F(BodyMotion, AnImpulseThroughTheCentreOfMassPushesWithoutSpinAndOneOffCentreSpins) {
    struct Case {
        const char* what;
        Vector3 centerOfMass;  // local; the box is 2 x 1 around its origin
        Vector3 pointOffset;   // where the upward impulse lands, from the body origin
        int spinSign;          // +1 counter-clockwise (seen from +z), -1 clockwise, 0 none
    };
    const Case cases[] = {
        {"through the centroid", {0, 0, 0}, {0, 0, 0}, 0},
        {"right of it", {0, 0, 0}, {0.8f, 0, 0}, +1},
        {"left of it", {0, 0, 0}, {-0.8f, 0, 0}, -1},
        {"through a moved centre of mass", {0.5f, 0, 0}, {0.5f, 0, 0}, 0},
        {"at the origin, left of a moved centre", {0.5f, 0, 0}, {0, 0, 0}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case puts its box at the same spot, so the world is emptied first or the boxes
        // would overlap and push each other. Gravity is set after the reset, so the reset cannot
        // undo it.
        Engine::Reset();
        PhysicsWorld::SetGravity({0, 0, 0});
        GameObject* o = Box("gun", {1, 2, 0}, Kind::Dynamic, {2, 1, 0});
        Rigidbody& rb = Body(o);
        rb.SetMass(2);
        rb.SetAngularDrag(0);
        rb.SetCenterOfMass(c.centerOfMass);
        // The point is in world space, hence the body origin (1, 2) plus the offset. "Right of it"
        // strikes at (1.8, 2).
        rb.AddImpulseAtPosition({0, 4, 0}, Vector3(1, 2, 0) + c.pointOffset);
        EXPECT_NEAR(rb.velocity().y, 2.0f, 1e-4f);  // impulse / mass, wherever it lands
        EXPECT_NEAR(rb.velocity().x, 0.0f, 1e-4f);
        const float spin = rb.angularVelocity().z;
        if (c.spinSign == 0) {
            EXPECT_NEAR(spin, 0.0f, 1e-3f);
        } else {
            // The bound checks direction and rough size only. For "right of it", L = 0.8 * 4 = 3.2
            // and I = 2 * (4 + 1) / 12 = 0.833, so the spin is about 3.84 rad/s, or 220 degrees
            // per second.
            EXPECT_GT(spin * static_cast<float>(c.spinSign), 10.0f);
        }
        Steps(10);
        const float z = rb.rotationZDegrees();
        // Angles read back in 0 to 360, so a tiny clockwise error shows as just under 360 and both
        // ends count as no turn. At 220 degrees per second, ten steps turn the box about 44
        // degrees; clockwise turns land above 180.
        const bool turnedAsExpected = c.spinSign == 0  ? (z < 1e-3f || z > 360.0f - 1e-3f)
                                      : c.spinSign > 0 ? (z > 5 && z < 180)
                                                       : (z > 180 && z < 355);
        EXPECT_TRUE(turnedAsExpected) << z;
    }
}

TEST_F(BodyMotion, TheSpinOfAnOffCentreImpulseIsTheAngularMomentumOverTheInertia) {
    PhysicsWorld::SetGravity({0, 0, 0});
    GameObject* o = Box("plank", {0, 0, 0}, Kind::Dynamic, {2, 1, 0});
    Rigidbody& rb = Body(o);
    rb.SetMass(3);
    // A 2 x 1 plate of 3 kg: I = m (w^2 + h^2) / 12 = 1.25.
    EXPECT_NEAR(rb.inertia(), 1.25f, 1e-3f);
    rb.AddImpulseAtPosition({0, 1, 0}, {1, 0, 0});  // L = 1 kg m^2/s
    // The angular velocity is in degrees per second: 1 / 1.25 = 0.8 rad/s, about 45.8.
    EXPECT_NEAR(rb.angularVelocity().z, (1.0f / 1.25f) * Rad2Deg, 0.05f);
}

TEST_F(BodyMotion, KinematicBodiesIgnoreGravityForcesAndVelocity) {
    GameObject* o = Box("hanging gun", {0, 5, 0}, Kind::Kinematic);
    Rigidbody& rb = Body(o);
    rb.AddImpulse({0, 100, 0});
    rb.AddForce({50, 0, 0});
    rb.SetVelocity({3, 3, 0});
    Steps(25);
    // Exact equality is meant: a kinematic body is not integrated at all, so not even rounding may
    // move it during the 25 steps.
    EXPECT_EQ(o->transform().position(), Vector3(0, 5, 0));
    EXPECT_EQ(rb.velocity(), Vector3(0));
}

TEST_F(BodyMotion, BecomingKinematicFreezesTheBodyAndBecomingDynamicReleasesItAtRest) {
    GameObject* o = Box("gun", {0, 0, 0}, Kind::Dynamic);
    Rigidbody& rb = Body(o);
    rb.SetVelocity({2, 5, 0});
    Steps(5);
    rb.SetKinematic(true);  // focus loss
    const Vector3 held = o->transform().position();
    Steps(10);
    EXPECT_EQ(o->transform().position(), held);
    rb.SetKinematic(false);  // the next shot
    // The velocity from before the freeze must be dropped, not kept for later. Had the 2 units/s
    // in x survived, the next 25 steps would carry the body a full unit sideways and the last
    // check would fail.
    EXPECT_EQ(rb.velocity(), Vector3(0));
    Steps(25);
    EXPECT_LT(o->transform().position().y, held.y - 0.5f);
    EXPECT_NEAR(o->transform().position().x, held.x, 1e-4f);
}

TEST_F(BodyMotion, MovePositionTakesEffectAtTheNextStepAndKeepsTheVelocity) {
    PhysicsWorld::SetGravity({0, 0, 0});
    GameObject* o = Box("gun", {3.3f, 7, 0}, Kind::Dynamic);
    Rigidbody& rb = Body(o);
    rb.SetVelocity({2.5f, -1, 0});
    rb.MovePosition({-3.3f, 7, 0});                      // the screen wrap
    EXPECT_FLOAT_EQ(o->transform().position().x, 3.3f);  // not yet
    Steps(1);
    // The move is applied before the step integrates, so the body lands at the target plus one
    // step of travel: -3.3 + 2.5 * 0.02 = -3.25, and 7 - 0.02 = 6.98 in y.
    EXPECT_NEAR(o->transform().position().x, -3.3f + 2.5f * 0.02f, 1e-4f);
    EXPECT_NEAR(o->transform().position().y, 7.0f - 0.02f, 1e-4f);
    EXPECT_NEAR(rb.velocity().x, 2.5f, 1e-5f);
    EXPECT_NEAR(rb.velocity().y, -1.0f, 1e-5f);
}

TEST_F(BodyMotion, MoveRotationSetsTheEulerZAndReadsBackInZeroTo360) {
    GameObject* o = Box("gun", {0, 2, 0}, Kind::Dynamic);
    o->transform().SetEulerAngles({0, 0, -90});
    Rigidbody& rb = Body(o);
    rb.SetUseGravity(false);
    // The body reports a transform rotation without waiting for a step, with -90 wrapped to 270.
    // MoveRotation below is checked only after one.
    EXPECT_NEAR(rb.rotationZDegrees(), 270.0f, 1e-3f);
    rb.MoveRotation(-45);
    Steps(1);
    EXPECT_NEAR(rb.rotationZDegrees(), 315.0f, 1e-3f);
    EXPECT_NEAR(o->transform().eulerAngles().z, 315.0f, 1e-3f);
}

TEST_F(BodyMotion, FrozenPositionTurnsAboutThePivotLikeAPaddle) {
    GameObject* o = Box("flipper", {2, 3, 0}, Kind::Dynamic, {2, 0.2f, 0});
    Rigidbody& rb = Body(o);
    rb.SetConstraints(Rigidbody::FreezePosition);
    // The pivot stays at the object's origin while the weight acts 0.8 to its right, and that
    // offset gives gravity its turning force. With the centre of mass on the pivot the flipper
    // would not swing.
    rb.SetCenterOfMass({0.8f, 0, 0});  // heavy end out to the right: it swings down
    Steps(20);
    EXPECT_NEAR(o->transform().position().x, 2.0f, 0.02f);
    EXPECT_NEAR(o->transform().position().y, 3.0f, 0.02f);
    const float z = rb.rotationZDegrees();
    EXPECT_TRUE(z > 200 && z < 340) << z;  // swung clockwise, heavy end down

    GameObject* slider = Box("slider", {0, 0, 0}, Kind::Dynamic);
    // Constraints combine as bit flags. Only x stays free, so gravity cannot pull the slider down
    // while 1 unit/s over 0.2 s carries it about 0.2 units.
    Body(slider).SetConstraints(Rigidbody::FreezePositionY | Rigidbody::FreezeRotation);
    Body(slider).SetVelocity({1, 0, 0});
    Steps(10);
    EXPECT_NEAR(slider->transform().position().y, 0.0f, 0.01f);
    EXPECT_GT(slider->transform().position().x, 0.1f);
}

TEST_F(BodyMotion, MassIsTheTotalWhateverTheShapes) {
    PhysicsWorld::SetGravity({0, 0, 0});
    GameObject* small = Box("small", {0, 0, 0}, Kind::Dynamic, {0.5f, 0.5f, 0});
    GameObject* large = Box("large", {5, 0, 0}, Kind::Dynamic, {3, 3, 0});
    // The extra circle gives the large body more shape area, yet SetMass fixes the total, so both
    // bodies get 8 / 4 = 2 units/s.
    large->AddComponent<CircleCollider>(1.0f, Vector3(2, 0, 0));
    Body(small).SetMass(4);
    Body(large).SetMass(4);
    Body(small).AddImpulse({8, 0, 0});
    Body(large).AddImpulse({8, 0, 0});
    EXPECT_NEAR(Body(small).velocity().x, 2.0f, 1e-5f);
    EXPECT_NEAR(Body(large).velocity().x, 2.0f, 1e-5f);
}

TEST_F(BodyMotion, BadValuesAreRefusedWithAnErrorAndChangeNothing) {
    GameObject* o = Box("gun", {0, 0, 0}, Kind::Dynamic);
    Rigidbody& rb = Body(o);
    rb.SetVelocity({1, 0, 0});
    LogCapture log;
    rb.SetMass(-1);
    rb.SetMass(NAN);
    rb.SetDrag(-2);
    rb.SetVelocity({NAN, 0, 0});
    rb.AddImpulseAtPosition({INFINITY, 0, 0}, {0, 0, 0});
    rb.MovePosition({0, NAN, 0});
    PhysicsWorld::SetGravity({0, NAN, 0});
    PhysicsWorld::IgnoreLayerCollision(40, 1);
    // One line for each of the eight refused calls, so a setter that stays silent or logs twice
    // breaks the count.
    EXPECT_EQ(log.Lines().size(), 8u);
    EXPECT_EQ(rb.mass(), 1.0f);
    EXPECT_EQ(rb.drag(), 0.0f);
    EXPECT_EQ(rb.velocity(), Vector3(1, 0, 0));
    EXPECT_EQ(PhysicsWorld::gravity(), Vector3(0, -9.81f, 0));
    // MovePosition acts only at the next step, so a NaN target that slipped through would not show
    // until this one.
    Steps(1);
    EXPECT_TRUE(std::isfinite(o->transform().position().y));
}

}  // namespace

// Transforms and bodies in both directions: teleports, write-back, activation, static shapes that
// move, parents, mirrored objects, kinematic bodies driven by the game, copies and reset.
#include <cmath>

#include "PhysicsScenario.h"
#include "engine/core/Logger.h"

using namespace kx;
using namespace scenario;

namespace {

class Sync : public PhysicsTest {};

TEST_F(Sync, TheBodysPoseIsWrittenBackKeepingZAndTheTiltAboutXAndY) {
    PhysicsWorld::SetGravity({0, 0, 0});
    struct Case {
        Vector3 euler;
        float spin;       // degrees per second, counter-clockwise seen from +z
        float expectedZ;  // Euler z after 0.5 s
    };
    const Case cases[] = {
        {{0, 0, 30}, 90, 75}, {{0, 180, 30}, 90, 345},  // turned round about y: the same world spin lowers its Euler z
    };
    for (const Case& c : cases) {
        Engine::Reset();
        PhysicsWorld::SetGravity({0, 0, 0});
        GameObject* o = Box("flipper", {1, 2, 0.7f}, Kind::Dynamic);
        o->transform().SetEulerAngles(c.euler);
        Rigidbody& rb = Body(o);
        rb.SetAngularDrag(0);
        rb.SetVelocity({2, 0, 0});
        rb.SetAngularVelocity({0, 0, c.spin});
        Steps(25);
        const Vector3 e = o->transform().eulerAngles();
        EXPECT_NEAR(e.x, c.euler.x, 1e-3f);
        EXPECT_NEAR(e.y, c.euler.y, 1e-3f);
        EXPECT_NEAR(e.z, c.expectedZ, 0.01f);
        EXPECT_NEAR(rb.rotationZDegrees(), c.expectedZ, 0.01f);
        EXPECT_NEAR(o->transform().position().x, 2.0f, 1e-4f);
        EXPECT_FLOAT_EQ(o->transform().position().z, 0.7f);
        EXPECT_FALSE(o->transform().hasChanged);
    }
}

TEST_F(Sync, SettingTheTransformTeleportsTheBodyAndKeepsItsVelocity) {
    PhysicsWorld::SetGravity({0, 0, 0});
    GameObject* o = Box("gun", {0, 0, 0}, Kind::Dynamic);
    Body(o).SetVelocity({0, 1, 0});
    Steps(5);
    o->transform().SetPosition({0, 30, 0});  // the revive
    o->transform().SetEulerAngles({0, 0, -90});
    Steps(1);
    EXPECT_NEAR(o->transform().position().y, 30.02f, 1e-4f);
    EXPECT_NEAR(Body(o).rotationZDegrees(), 270.0f, 1e-3f);
    EXPECT_NEAR(Body(o).velocity().y, 1.0f, 1e-5f);
}

TEST_F(Sync, DeactivatingRemovesTheBodyAndReactivatingBringsItBackAtRestWhereTheTransformIs) {
    GameObject* o = Box("gun", {0, 0, 0}, Kind::Dynamic);
    const int bodies = PhysicsWorld::bodyCount();
    Steps(10);
    o->SetActive(false);
    EXPECT_EQ(PhysicsWorld::bodyCount(), bodies - 1);
    EXPECT_FALSE(Body(o).inWorld());
    o->transform().SetPosition({4, 8, 0});
    Steps(10);
    EXPECT_EQ(o->transform().position(), Vector3(4, 8, 0));  // nothing moves it while away
    o->SetActive(true);
    EXPECT_EQ(PhysicsWorld::bodyCount(), bodies);
    EXPECT_EQ(Body(o).position(), Vector3(4, 8, 0));
    EXPECT_EQ(Body(o).velocity(), Vector3(0));
    Steps(1);
    EXPECT_NEAR(o->transform().position().y, 8.0f - 9.81f * 0.02f * 0.02f, 1e-4f);
}

TEST_F(Sync, StaticShapesFollowTheirTransformAndTheirParents) {
    // A pooled section: the root is placed, its beam is a child.
    GameObject* section = GameObject::Create("section");
    GameObject* beam = GameObject::Create("beam", &section->transform());
    beam->transform().SetLocalPosition({0, -1, 0});
    beam->AddComponent<BoxCollider>(Vector3(10, 1, 0));
    GameObject* ball = Ball("ball", {0, 1, 0});
    Steps(50);
    EXPECT_NEAR(ball->transform().position().y, 0.0f, 0.05f);

    section->transform().SetPosition({0, 3, 0});  // placed higher; the ball is dropped onto it again
    Body(ball).MovePosition({0, 5, 0});
    Steps(50);
    EXPECT_NEAR(ball->transform().position().y, 3.0f, 0.05f);

    beam->transform().SetLocalScale({1, 3, 1});  // a thicker beam: its top rises by one unit
    Body(ball).MovePosition({0, 6, 0});
    Steps(50);
    EXPECT_NEAR(ball->transform().position().y, 4.0f, 0.05f);
}

TEST_F(Sync, ChildShapesAreCompoundPartsOfTheParentsBody) {
    PhysicsWorld::SetGravity({0, 0, 0});
    GameObject* gun = GameObject::Create("gun");
    Rigidbody* rb = gun->AddComponent<Rigidbody>();
    GameObject* barrel = GameObject::Create("barrel", &gun->transform());
    barrel->transform().SetLocalPosition({2, 0, 0});
    barrel->AddComponent<BoxCollider>(Vector3(1, 1, 0));
    // The centre of mass is the barrel's centre, so a push there does not spin.
    EXPECT_NEAR(rb->worldCenterOfMass().x, 2.0f, 1e-4f);
    EXPECT_NEAR(rb->centerOfMass().x, 2.0f, 1e-4f);
    rb->AddImpulseAtPosition({0, 1, 0}, {2, 0, 0});
    EXPECT_NEAR(rb->angularVelocity().z, 0.0f, 1e-4f);
    // The barrel is hit where it is, not at the body's origin.
    GameObject* wall = Box("wall", {3.5f, 0, 0}, Kind::Static, {1, 4, 0});
    auto* log = gun->AddComponent<Recorder>();
    rb->SetVelocity({2, 0, 0});
    Steps(20);
    EXPECT_EQ(log->collisions.size(), 1u);
    EXPECT_NEAR(gun->transform().position().x, 0.5f, 0.05f);  // stopped with the barrel at the wall
    (void)wall;
}

TEST_F(Sync, AKinematicRotatorDrivenEveryFramePushesADynamicBodyAside) {
    // A bar turning about its centre by 3 degrees a frame; a box rests on the ground in its way.
    Box("ground", {0, -0.5f, 0}, Kind::Static, {20, 1, 0});
    GameObject* bar = Box("rotator", {0, 2, 0}, Kind::Kinematic, {4, 0.3f, 0});
    GameObject* crate = Box("crate", {1.2f, 0.5f, 0}, Kind::Dynamic, {0.6f, 0.6f, 0});
    Steps(5);
    float angle = 0;
    for (int frame = 0; frame < 60; ++frame) {
        angle -= 3;  // clockwise: the right arm sweeps down onto the crate
        bar->transform().SetEulerAngles({0, 0, angle});
        Frames(1, 1.0f / 60.0f);
    }
    EXPECT_GT(std::abs(crate->transform().position().x - 1.2f), 0.3f);  // shoved, not passed through
    EXPECT_GT(crate->transform().position().y, 0.2f);                   // still above the ground
    EXPECT_NEAR(bar->transform().position().y, 2.0f, 1e-6f);            // the game's pose rules
    EXPECT_NEAR(Body(bar).rotationZDegrees(), WrapAngle360(angle), 1e-3f);
}

TEST_F(Sync, AKinematicMoverCarriesWhatItPushesAndABigJumpIsATeleport) {
    Box("ground", {0, -0.5f, 0}, Kind::Static, {40, 1, 0});
    GameObject* mover = GameObject::Create("mover");
    GameObject* part = GameObject::Create("part", &mover->transform());
    part->AddComponent<Rigidbody>()->SetKinematic(true);
    part->AddComponent<BoxCollider>(Vector3(0.5f, 2, 0));
    part->transform().SetLocalPosition({-2, 1, 0});
    GameObject* crate = Box("crate", {-1, 0.5f, 0}, Kind::Dynamic, {0.6f, 0.6f, 0});
    Steps(5);
    for (int step = 0; step < 50; ++step) {
        part->transform().SetLocalPosition({-2 + 0.06f * static_cast<float>(step + 1), 1, 0});
        Steps(1);
    }
    // The mover's right face ended at x = 1.25; the crate sits against or ahead of it.
    EXPECT_GT(crate->transform().position().x, 1.25f + 0.29f);
    EXPECT_GT(Body(crate).velocity().x, -0.01f);

    mover->transform().SetPosition({50, 0, 0});  // a placement far away: no sweep through the scene
    Steps(1);
    EXPECT_NEAR(Body(part).position().x, 51.0f, 1e-4f);
    EXPECT_LT(std::abs(Body(crate).velocity().x), 3.0f);
}

TEST_F(Sync, KinematicMovePositionTravelsDuringTheStepAndSetsTheTransform) {
    GameObject* lift = Box("lift", {0, 0, 0}, Kind::Kinematic, {2, 0.2f, 0});
    GameObject* crate = Box("crate", {0, 0.5f, 0}, Kind::Dynamic, {0.6f, 0.6f, 0});
    Steps(10);
    for (int i = 1; i <= 25; ++i) {
        Body(lift).MovePosition({0, 0.04f * static_cast<float>(i), 0});
        Steps(1);
    }
    EXPECT_NEAR(lift->transform().position().y, 1.0f, 1e-5f);
    EXPECT_NEAR(crate->transform().position().y, 1.0f + 0.1f + 0.3f, 0.05f);  // lifted along
}

TEST_F(Sync, CopiesOfATemplateSimulateOnTheirOwn) {
    GameObject* stone = Box("stone", {0, 20, 0}, Kind::Dynamic);
    Body(stone).SetMass(3);
    Body(stone).SetDrag(0.5f);
    stone->SetActive(false);  // a template
    GameObject* copy = Instantiate(*stone, Vector3(5, 10, 0), Quaternion(1, 0, 0, 0));
    copy->SetActive(true);
    ASSERT_NE(copy->GetComponent<Rigidbody>(), nullptr);
    EXPECT_EQ(Body(copy).mass(), 3.0f);
    EXPECT_EQ(Body(copy).drag(), 0.5f);
    Steps(10);
    EXPECT_LT(copy->transform().position().y, 10.0f);
    EXPECT_FLOAT_EQ(copy->transform().position().x, 5.0f);
    EXPECT_EQ(stone->transform().position(), Vector3(0, 20, 0));
}

TEST_F(Sync, ResetLeavesAnEmptyDefaultWorld) {
    Box("a", {0, 0, 0}, Kind::Dynamic);
    Box("b", {0, -2, 0}, Kind::Static);
    PhysicsWorld::SetGravity({0, -1, 0});
    PhysicsWorld::IgnoreLayerCollision(3, 4);
    Steps(3);
    {
        LogCapture log;
        Engine::Reset();
        EXPECT_TRUE(log.Lines().empty());  // everything left through its components
    }
    EXPECT_EQ(PhysicsWorld::bodyCount(), 0);
    EXPECT_EQ(PhysicsWorld::gravity(), Vector3(0, -9.81f, 0));
    EXPECT_FALSE(PhysicsWorld::GetIgnoreLayerCollision(3, 4));
    EXPECT_EQ(PhysicsWorld::stepCount(), 0u);
}

}  // namespace

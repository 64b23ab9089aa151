// Trigger and contact callbacks: by layer, once per entry, after the step, to the right objects,
// and safe against callbacks that switch things off.
#include "PhysicsScenario.h"
#include "engine/core/Logger.h"

using namespace kx;
using namespace scenario;

namespace {

class Contacts : public PhysicsTest {
protected:
    // A gun that drifts right at 5 units/s without gravity, through whatever lies on y = 0.
    GameObject* Gun(float x = -3) {
        GameObject* gun = Box("gun", {x, 0, 0}, Kind::Dynamic, {0.5f, 0.5f, 0}, true);
        Body(gun).SetUseGravity(false);
        Body(gun).SetVelocity({5, 0, 0});
        return gun;
    }
};

TEST_F(Contacts, ATriggerReportsTheOtherColliderOncePerEntry) {
    GameObject* coin = Box("coin", {0, 0, 0}, Kind::Static, {0.6f, 0.6f, 0}, true, 9);
    auto* coinLog = coin->AddComponent<Recorder>();
    GameObject* gun = Gun();
    auto* gunLog = gun->AddComponent<Recorder>();
    Steps(60);  // 6 units: in, across, out
    ASSERT_EQ(gunLog->enters.size(), 1u);
    EXPECT_EQ(gunLog->enters[0].other, coin->GetComponent<Collider>());
    EXPECT_EQ(gunLog->enters[0].otherLayer, 9);
    EXPECT_EQ(gunLog->exits.size(), 1u);
    ASSERT_EQ(coinLog->enters.size(), 1u);
    EXPECT_EQ(coinLog->enters[0].other, gun->GetComponent<Collider>());

    Body(gun).MovePosition({-3, 0, 0});  // around again
    Steps(60);
    EXPECT_EQ(gunLog->enters.size(), 2u);
    EXPECT_EQ(gunLog->exits.size(), 2u);
    EXPECT_TRUE(gunLog->collisions.empty());  // triggers push nothing
}

TEST_F(Contacts, AComponentWithoutTheHookIsAskedOnceAndTheListenerEveryTime) {
    class Quiet : public Component {};
    GameObject* coin = Box("coin", {0, 0, 0}, Kind::Static, {0.6f, 0.6f, 0}, true, 9);
    GameObject* gun = Gun();
    auto* quiet = gun->AddComponent<Quiet>();
    auto* log = gun->AddComponent<Recorder>();
    Steps(60);
    Body(gun).MovePosition({-3, 0, 0});
    Steps(60);
    EXPECT_EQ(log->enters.size(), 2u);
    EXPECT_EQ(log->exits.size(), 2u);
    EXPECT_TRUE(quiet->IsIdle(Component::kIdleTriggerEnter) && quiet->IsIdle(Component::kIdleTriggerExit));
    EXPECT_FALSE(log->IsIdle(Component::kIdleTriggerEnter) || log->IsIdle(Component::kIdleTriggerExit));
    EXPECT_FALSE(quiet->IsIdle(Component::kIdleCollisionEnter)) << "never asked: nothing solid was hit";
    (void)coin;
}

TEST_F(Contacts, CallbacksComeAfterTheStepWithTransformsAlreadyWritten) {
    GameObject* coin = Box("coin", {0, 0, 0}, Kind::Static, {0.6f, 0.6f, 0}, true, 9);
    GameObject* gun = Gun();
    auto* log = gun->AddComponent<Recorder>();
    float seenX = 0;
    log->onEnter = [&](Collider&) { seenX = gun->transform().position().x; };
    Steps(60);
    ASSERT_EQ(log->enters.size(), 1u);
    EXPECT_GT(seenX, -0.6f);  // the pose of the step that found the overlap, not of the one before
    EXPECT_LT(seenX, -0.4f);
    (void)coin;
}

TEST_F(Contacts, ADisabledColliderNeitherCollidesNorTriggersUntilEnabledAgain) {
    GameObject* floor = Box("floor", {0, -1, 0}, Kind::Static, {10, 1, 0});
    GameObject* coin = Box("coin", {0, 3, 0}, Kind::Static, {1, 1, 0}, true, 9);
    floor->GetComponent<Collider>()->SetEnabled(false);
    coin->GetComponent<Collider>()->SetEnabled(false);
    GameObject* ball = Ball("ball", {0, 5, 0});
    auto* log = ball->AddComponent<Recorder>();
    Steps(75);
    EXPECT_LT(ball->transform().position().y, -2.0f);  // fell through both
    EXPECT_TRUE(log->enters.empty());
    EXPECT_TRUE(log->collisions.empty());

    floor->GetComponent<Collider>()->SetEnabled(true);
    coin->GetComponent<Collider>()->SetEnabled(true);
    Body(ball).MovePosition({0, 5, 0});
    Body(ball).SetVelocity({0, 0, 0});
    Steps(75);
    EXPECT_EQ(log->enters.size(), 1u);
    EXPECT_EQ(log->collisions.size(), 1u);
    EXPECT_NEAR(ball->transform().position().y, 0.0f, 0.05f);  // resting on the floor
}

TEST_F(Contacts, SwitchingATriggerOffInsideItReportsNoExitAndOnAgainEntersAgain) {
    GameObject* jumper = Box("jumper", {0, 0, 0}, Kind::Static, {2, 2, 0}, true, 10);
    GameObject* gun = Gun(-1.2f);  // overlapping the pad's edge from the start
    Body(gun).SetVelocity({0.5f, 0, 0});
    auto* log = gun->AddComponent<Recorder>();
    log->onEnter = [&](Collider& other) { other.SetEnabled(false); };  // the bounce switches it off
    Steps(5);
    ASSERT_EQ(log->enters.size(), 1u);
    Steps(5);
    EXPECT_TRUE(log->exits.empty());
    log->onEnter = nullptr;
    jumper->GetComponent<Collider>()->SetEnabled(true);  // placed again
    Steps(1);
    EXPECT_EQ(log->enters.size(), 2u);
}

TEST_F(Contacts, LayersThatIgnoreEachOtherNeitherCollideNorTrigger) {
    PhysicsWorld::IgnoreLayerCollision(8, 9);
    EXPECT_TRUE(PhysicsWorld::GetIgnoreLayerCollision(9, 8));
    Box("floor", {0, -1, 0}, Kind::Static, {10, 1, 0}, false, 9);
    Box("pickup", {0, 2, 0}, Kind::Static, {1, 1, 0}, true, 9);
    GameObject* ball = Ball("ball", {0, 4, 0});
    ball->SetLayer(8);
    auto* log = ball->AddComponent<Recorder>();
    Steps(75);
    EXPECT_LT(ball->transform().position().y, -2.0f);
    EXPECT_TRUE(log->enters.empty());

    PhysicsWorld::IgnoreLayerCollision(8, 9, false);
    Body(ball).MovePosition({0, 4, 0});
    Body(ball).SetVelocity({0, 0, 0});
    Steps(50);
    EXPECT_EQ(log->enters.size(), 1u);
    EXPECT_NEAR(ball->transform().position().y, 0.0f, 0.05f);
}

TEST_F(Contacts, ChangingTheObjectsLayerRefiltersItsShapes) {
    PhysicsWorld::IgnoreLayerCollision(8, 9);
    Box("floor", {0, -1, 0}, Kind::Static, {10, 1, 0}, false, 9);
    GameObject* ball = Ball("ball", {0, 1, 0});
    Steps(50);
    EXPECT_NEAR(ball->transform().position().y, 0.0f, 0.05f);
    ball->SetLayer(8);
    Steps(25);
    EXPECT_LT(ball->transform().position().y, -0.5f);
}

TEST_F(Contacts, ASolidHitReportsOnceToBothSidesWithNormalsTowardEachReceiver) {
    GameObject* floor = Box("floor", {0, -1, 0}, Kind::Static, {10, 1, 0});
    auto* floorLog = floor->AddComponent<Recorder>();
    // The collider sits on a child: the body's object hears about it too.
    GameObject* gun = GameObject::Create("gun");
    gun->transform().SetPosition({0, 2, 0});
    gun->AddComponent<Rigidbody>();
    auto* gunLog = gun->AddComponent<Recorder>();
    GameObject* shape = GameObject::Create("shape", &gun->transform());
    auto* shapeLog = shape->AddComponent<Recorder>();
    auto* box = shape->AddComponent<BoxCollider>(Vector3(1, 1, 0));
    Steps(60);
    ASSERT_EQ(gunLog->collisions.size(), 1u);
    EXPECT_EQ(shapeLog->collisions.size(), 1u);
    ASSERT_EQ(floorLog->collisions.size(), 1u);
    EXPECT_EQ(&gunLog->collisions[0].collider(), floor->GetComponent<Collider>());
    EXPECT_EQ(&floorLog->collisions[0].collider(), box);
    EXPECT_EQ(floorLog->collisions[0].rigidbody(), gun->GetComponent<Rigidbody>());
    EXPECT_EQ(gunLog->collisions[0].rigidbody(), nullptr);
    EXPECT_NEAR(gunLog->collisionNormals[0].y, 1.0f, 1e-3f);  // pushed up
    EXPECT_NEAR(floorLog->collisionNormals[0].y, -1.0f, 1e-3f);
    // Falling about 1.5 units before the hit: roughly 5.4 units/s downward, relative to the floor.
    EXPECT_LT(gunLog->collisions[0].relativeVelocity().y, -4.0f);
    EXPECT_GT(floorLog->collisions[0].relativeVelocity().y, 4.0f);
}

TEST_F(Contacts, CallbacksMaySwitchOffOrDestroyWhatTheyTouch) {
    // Four coins start to overlap the gun in the same step; the first callback removes the other
    // three in three different ways and the gun with them. Their pending contacts are skipped and
    // nothing reads freed memory.
    GameObject* coins[4];
    for (int i = 0; i < 4; ++i)
        coins[i] = Box("coin", {0.001f * static_cast<float>(i), 0, 0}, Kind::Static, {0.5f, 0.5f, 0}, true, 9);
    GameObject* gun = Gun(-0.7f);
    auto* log = gun->AddComponent<Recorder>();
    log->onEnter = [&](Collider& other) {
        int way = 0;
        for (GameObject* coin : coins) {
            if (coin == &other.gameObject()) continue;
            if (way == 0) coin->SetActive(false);
            if (way == 1) DestroyImmediate(coin);
            if (way == 2) coin->GetComponent<Collider>()->SetEnabled(false);
            ++way;
        }
        gun->SetActive(false);
    };
    Steps(10);
    ASSERT_EQ(log->enters.size(), 1u);
    log->onEnter = nullptr;
    gun->SetActive(true);
    Steps(1);
    EXPECT_EQ(log->enters.size(), 2u);  // back in the world, inside the one coin left
}

TEST_F(Contacts, ADestroyedRigidbodyLeavesItsShapesStaticAndAnAddedOneTakesThemOver) {
    GameObject* crate = Box("crate", {0, 3, 0}, Kind::Dynamic);
    Steps(5);
    Destroy(crate->GetComponent<Rigidbody>());
    Steps(1);  // the body still takes this frame's step; it goes at the end of the frame
    const float y = crate->transform().position().y;
    Steps(10);
    EXPECT_FLOAT_EQ(crate->transform().position().y, y);  // a static shape now
    GameObject* ball = Ball("ball", {0, 5, 0});
    Steps(50);
    EXPECT_NEAR(ball->transform().position().y, y + 1.0f, 0.05f);  // it rests on the crate

    crate->AddComponent<Rigidbody>();  // picks the box up again: both fall
    Steps(25);
    EXPECT_LT(crate->transform().position().y, y - 0.5f);
}

}  // namespace

// Per-frame motions of the course objects: fixed amounts per rendered frame whatever the frame
// time, the mover's rests in scaled seconds, the jumper's spin following the time scale, the
// jumper's arming and use, and copies that keep to their own parts.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/Bullet.h"
#include "game/Coin.h"
#include "game/Jumper.h"
#include "game/JumperRotator.h"
#include "game/Mover.h"
#include "game/ObjRotator.h"
#include "game/Rotator.h"
#include "game/Star.h"
#include "support/EngineFixture.h"

namespace {

using kx::Vector3;

// An angle compared on the circle, in degrees.
::testing::AssertionResult SameAngle(float actual, float expected, float tol = 1e-3f) {
    // The remainder lies between -180 and 180, so 350 against -10 gives 360, which becomes 0 and
    // matches.
    const float d = std::remainder(actual - expected, 360.0f);
    if (std::fabs(d) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not " << expected << " (mod 360)";
}

class ObstacleMotion : public EngineTest {
protected:
    // A mover with its moving part, placed and active.
    Mover* MakeMover() {
        // The root stays where it is and only the child beam moves, so the tests read the motion
        // from the beam's local position.
        kx::GameObject* root = kx::GameObject::Create("mover");
        Mover* m = root->AddComponent<Mover>();
        m->tr = &kx::GameObject::Create("beam", &root->transform())->transform();
        return m;
    }
    // Runs frames one at a time and records the beam's x after each.
    static std::vector<float> Track(const Mover& m, int frames, float dt) {
        std::vector<float> xs;
        for (int i = 0; i < frames; ++i) {
            // One frame passes before each sample, so entry i holds the position after i + 1
            // frames.
            Frames(1, dt);
            xs.push_back(m.tr->localPosition().x);
        }
        return xs;
    }
};

TEST_F(ObstacleMotion, MoverTravelsRestsAndTurnsBack) {
    // Speed -3, range 2, sleep 1: toward -2 at 0.3 a frame, 1 s of rest, then toward +2. The frame
    // time is 1/64 s (exact in binary) so the rest is exactly 64 frames.
    Mover* m = MakeMover();
    // The arguments are speed, rest in seconds, range and starting side.
    m->Setup(-3.0f, 1.0f, 2.0f, -1);
    EXPECT_NEAR(m->tr->localPosition().x, -0.3f, 1e-5f) << "Setup takes the first step at once";
    std::vector<float> xs = Track(*m, 5, 1.0f / 64.0f);
    const float expected[] = {-0.6f, -0.9f, -1.2f, -1.5f, -1.8f};
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(xs[i], expected[i], 1e-5f) << i;
    Frames(1, 1.0f / 64.0f);
    // The next step would reach -2.1. The clamp stores the range itself, so the comparison can be
    // exact where the steps before it need a tolerance.
    EXPECT_EQ(m->tr->localPosition().x, -2.0f) << "clamped at the end";
    // The side flips on arrival and not after the rest, so during the rest it already names the
    // next direction.
    EXPECT_EQ(m->side, 1);
    xs = Track(*m, 64, 1.0f / 64.0f);
    for (float x : xs) EXPECT_EQ(x, -2.0f) << "resting";
    Frames(1, 1.0f / 64.0f);
    EXPECT_NEAR(m->tr->localPosition().x, -1.7f, 1e-5f) << "moves again after 1 s";
    // On to the other end: 13 more steps reach 2.2 > 2, clamped.
    xs = Track(*m, 13, 1.0f / 64.0f);
    EXPECT_EQ(xs.back(), 2.0f);
    EXPECT_EQ(m->side, -1);
    EXPECT_EQ(m->tr->localPosition().y, 0.0f);
    EXPECT_EQ(m->tr->localPosition().z, 0.0f);
}

TEST_F(ObstacleMotion, MoverStepIsPerFrameAndRestIsScaledTime) {
    struct Case {
        float dt;
        float timeScale;
        // This is the rest divided by the scaled frame time: 0.5 / (1/64) is 32, and at half scale
        // 0.5 / (1/128) is 64.
        int restFrames;  // frames spent at the end with sleep 0.5
    } cases[] = {{1.0f / 64, 1.0f, 32}, {1.0f / 32, 1.0f, 16}, {1.0f / 64, 0.5f, 64}};
    for (const Case& k : cases) {
        kx::Engine::Reset();
        // The scale is set after the reset, so nothing the reset does to time can undo it.
        kx::Time::timeScale = k.timeScale;
        Mover* m = MakeMover();
        m->Setup(10.0f, 0.5f, 1.5f, 1);  // 1 unit a frame
        // One frame reaches the end, restFrames are spent there, and one more moves away. The last
        // sample is therefore 1.5 - 1 = 0.5, and a rest one frame too long or too short would
        // show.
        const std::vector<float> xs = Track(*m, 1 + k.restFrames + 1, k.dt);
        EXPECT_EQ(xs[0], 1.5f) << "1 + 1 > 1.5: clamped on the second step, whatever dt " << k.dt;
        for (int i = 1; i <= k.restFrames; ++i) EXPECT_EQ(xs[static_cast<std::size_t>(i)], 1.5f) << i;
        EXPECT_EQ(xs.back(), 0.5f) << "dt " << k.dt << " scale " << k.timeScale;
    }
}

TEST_F(ObstacleMotion, MoverWithRangeZeroStopsAtZeroAndRestsEachStep) {
    Mover* m = MakeMover();
    // With no range every step ends at once in a clamp at zero, so the side is the only sign that
    // the mover is still running.
    m->Setup(3.0f, 2.0f / 64.0f, 0.0f, 1);  // rests two frames of 1/64 s
    const std::vector<float> xs = Track(*m, 9, 1.0f / 64.0f);
    for (float x : xs) EXPECT_EQ(x, 0.0f);
    // Setup's own step turns the side to -1. After two resting frames each, the steps in frames 3,
    // 6 and 9 turn it to 1, -1 and 1 again.
    EXPECT_EQ(m->side, 1) << "turned at every step: +, -, +, -";
}

TEST_F(ObstacleMotion, MoverStopsWhenDeactivatedAndRestartsWithSetup) {
    Mover* m = MakeMover();
    m->Setup(2.0f, 0.0f, 3.0f, 1);
    Frames(3);
    // Setup's step and three frames make four steps of 0.2.
    EXPECT_NEAR(m->tr->localPosition().x, 0.8f, 1e-5f);
    m->gameObject().SetActive(false);
    // Without autoStart, becoming active again does not resume the motion; it takes a new Setup.
    m->gameObject().SetActive(true);
    Frames(3);
    EXPECT_NEAR(m->tr->localPosition().x, 0.8f, 1e-5f) << "the motion ended with the deactivation";
    m->Setup(2.0f, 0.0f, 3.0f, 1);
    m->Setup(2.0f, 0.0f, 3.0f, 1);  // a second Setup replaces the first motion, it does not add one
    Frames(2);
    // Setup puts the beam back to 0 and steps to 0.2, and two frames add 0.4. Two motions running
    // together would have carried it further.
    EXPECT_NEAR(m->tr->localPosition().x, 0.6f, 1e-5f) << "from 0 again, 0.2 a frame";
}

TEST_F(ObstacleMotion, AMoverCopiedWhileMovingMovesItsOwnBeamAndLeavesTheOriginalRunning) {
    Mover* m = MakeMover();
    m->Setup(2.0f, 0.0f, 3.0f, 1);
    Frames(3);
    // The copy is taken with the beam at 0.8 and a motion under way, so a reference or a running
    // motion shared by the two would show below.
    auto* twin = kx::Instantiate(m->gameObject())->GetComponent<Mover>();
    ASSERT_NE(twin, nullptr);
    // The pointer has to be moved over to the copy's own child; left as it was, both movers would
    // drive the original's beam.
    EXPECT_EQ(twin->tr, twin->transform().GetChild(0));
    twin->Setup(2.0f, 0.0f, 3.0f, 1);  // must not stop the original's motion
    Frames(2);
    EXPECT_NEAR(m->tr->localPosition().x, 1.2f, 1e-5f) << "0.8 and two more frames";
    EXPECT_NEAR(twin->tr->localPosition().x, 0.6f, 1e-5f) << "its own beam, from 0";
}

TEST_F(ObstacleMotion, MoverWithAutoStartMovesWhenActivated) {
    Mover* m = MakeMover();
    // The mover is switched off while its fields are set, because activation is what reads them
    // and starts the motion.
    m->gameObject().SetActive(false);
    m->autoStart = true;
    m->speed = 5.0f;
    m->range = 4.0f;
    m->gameObject().SetActive(true);
    Frames(2);
    // Speed 5 is 0.5 a frame. Activation takes the first step, as Setup does, and two frames bring
    // the beam to 1.5.
    EXPECT_NEAR(m->tr->localPosition().x, 1.5f, 1e-5f);
}

TEST_F(ObstacleMotion, RotatorTurnsByItsSpeedEveryFrameWhateverTheTimeScale) {
    struct Case {
        float speed, timeScale, dt, after60;
    } cases[] = {{2, 1, 1.0f / 60, 120}, {2, 0.25f, 1.0f / 60, 120}, {2, 1, 1.0f / 20, 120}, {-2, 1, 1.0f / 60, 240}};
    // Sixty frames at speed 2 give 120 degrees in each of the first three cases, though their
    // scales and frame times differ. Speed -2 gives -120, which is 240 on the circle.
    for (const Case& k : cases) {
        kx::Engine::Reset();
        kx::Time::timeScale = k.timeScale;
        kx::GameObject* go = kx::GameObject::Create("rotator");
        go->transform().SetEulerAngles({0, 180, 0});  // the pooled copies' turn: overwritten
        auto* r = go->AddComponent<Rotator>();
        r->speed = k.speed;
        Frames(60, k.dt);
        EXPECT_TRUE(SameAngle(go->transform().eulerAngles().z, k.after60)) << k.speed << " " << k.timeScale;
        // The rotator writes the whole rotation and does not add to it, so the 180 degrees about y
        // set above are gone.
        EXPECT_TRUE(SameAngle(go->transform().eulerAngles().y, 0.0f));
    }
}

TEST_F(ObstacleMotion, SpinnersTurnAboutTheirAxisPerFrame) {
    // Bullet: tilted 23 about x, y grows by speed; star: y grows, no tilt; JumperRotator: x grows.
    kx::GameObject* b = kx::GameObject::Create("bullet");
    auto* bullet = b->AddComponent<Bullet>();
    bullet->tr = &kx::GameObject::Create("crate", &b->transform())->transform();
    bullet->speed = 2.0f;
    kx::GameObject* s = kx::GameObject::Create("star");
    auto* star = s->AddComponent<Star>();
    star->tr = &kx::GameObject::Create("spin", &s->transform())->transform();
    star->speed = 3.0f;
    kx::GameObject* j = kx::GameObject::Create("deco");
    auto* deco = j->AddComponent<JumperRotator>();
    deco->tr = &j->transform();
    deco->speed = 1.5f;
    kx::Time::timeScale = 0.5f;  // none of them follows it
    Frames(10);
    // newRotationVec holds the running angles and is compared exactly, while the pose is compared
    // on the circle. Here y is 10 frames of 2 degrees and x stays at the fixed tilt.
    EXPECT_EQ(bullet->newRotationVec, Vector3(23, 20, 0));
    EXPECT_TRUE(SameAngle(bullet->tr->localEulerAngles().x, 23.0f));
    EXPECT_TRUE(SameAngle(bullet->tr->localEulerAngles().y, 20.0f));
    EXPECT_EQ(star->newRotationVec, Vector3(0, 30, 0));
    EXPECT_TRUE(SameAngle(star->tr->localEulerAngles().y, 30.0f));
    EXPECT_EQ(deco->newRotationVec, Vector3(15, 0, 0));
    EXPECT_TRUE(SameAngle(j->transform().localEulerAngles().x, 15.0f));
}

TEST_F(ObstacleMotion, ObjRotatorTurnsAboutXAndYOnly) {
    struct Case {
        // Each frame adds the vector times the speed to x and y, so {1, 2} at speed 3 gives 30 and
        // 60 after ten frames. The z values of 5 and 9 must have no effect.
        Vector3 rotationVec;
        float speed;
        Vector3 after10;
    } cases[] = {{{0, 0, 5}, 1, {0, 0, 0}}, {{1, 2, 0}, 3, {30, 60, 0}}, {{0, -1, 9}, 2, {0, -20, 0}}};
    for (const Case& k : cases) {
        kx::Engine::Reset();
        auto* r = kx::GameObject::Create("deco")->AddComponent<ObjRotator>();
        r->rotationVec = k.rotationVec;
        r->speed = k.speed;
        Frames(10);
        EXPECT_EQ(r->newRotationVec, k.after10);
        const Vector3 e = r->transform().localEulerAngles();
        EXPECT_TRUE(SameAngle(e.x, k.after10.x) && SameAngle(e.y, k.after10.y) && SameAngle(e.z, 0.0f))
            << e.x << " " << e.y << " " << e.z;
    }
}

TEST_F(ObstacleMotion, ObjRotatorStartsFromItsAnglesOrAtRandomWholeAngles) {
    kx::GameObject* kept = kx::GameObject::Create("kept");
    kept->transform().SetEulerAngles({0, 40, 0});
    auto* k = kept->AddComponent<ObjRotator>();
    k->rotationVec = {0, 1, 0};
    // The fixed seed makes the drawn angles repeat from run to run, so the check that they differ
    // cannot fail by chance.
    kx::Random::InitState(7);
    std::vector<ObjRotator*> random;
    for (int i = 0; i < 20; ++i) {
        auto* r = kx::GameObject::Create("random")->AddComponent<ObjRotator>();
        r->rotationVec = {1, 0, 0};  // only x is drawn
        // With no speed the first frame adds nothing, and newRotationVec still shows the angle as
        // it was drawn.
        r->speed = 0;
        r->randomize = true;
        random.push_back(r);
    }
    Frames(1);
    // The start angle of 40 is kept, and one frame at the default speed adds 1.
    EXPECT_TRUE(SameAngle(k->newRotationVec.y, 41.0f));
    bool differ = false;
    for (ObjRotator* r : random) {
        // A value equal to its own floor is a whole number. The range ends at 359 because 360
        // would be the same pose as 0.
        EXPECT_EQ(r->newRotationVec.x, std::floor(r->newRotationVec.x));
        EXPECT_GE(r->newRotationVec.x, 0.0f);
        EXPECT_LE(r->newRotationVec.x, 359.0f);
        // An axis whose rotationVec component is 0 is not randomized and keeps its start angle.
        EXPECT_EQ(r->newRotationVec.y, 0.0f);
        differ = differ || r->newRotationVec.x != random[0]->newRotationVec.x;
    }
    EXPECT_TRUE(differ);
}

TEST_F(ObstacleMotion, CoinKeepsTheTurnItIsGiven) {
    kx::GameObject* go = kx::GameObject::Create("coin");
    auto* coin = go->AddComponent<Coin>();
    coin->tr = &kx::GameObject::Create("turn", &go->transform())->transform();
    coin->SetRot(-50.0f);
    Frames(5);
    // The stored angle keeps its sign, while the pose may read back as 310, so only the pose is
    // compared on the circle.
    EXPECT_EQ(coin->newRotationVec, Vector3(0, -50, 0));
    EXPECT_TRUE(SameAngle(coin->tr->localEulerAngles().y, -50.0f));
}

// Builds one pad whose root holds the Jumper and the trigger, and whose child holds the mesh that
// spins and shrinks. The construction scope lasts until the end of SetUp, so the pad wakes with
// its references already set. The material it was built with is kept in shared, to be compared
// with the one the pad takes for itself.
class JumperTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        kx::ConstructionScope scope;  // configured before it wakes, as a template builds it
        kx::GameObject* root = kx::GameObject::Create("jumper");
        jumper = root->AddComponent<Jumper>();
        kx::GameObject* pad = kx::GameObject::Create("pad", &root->transform());
        shared = kx::Material::Create(kx::ShaderKind::Toon);
        jumper->mesh = pad->AddComponent<kx::MeshRenderer>(kx::MeshBuilder::Box({1, 0.4f, 0.4f}), shared);
        jumper->tr = &pad->transform();
        jumper->bc = root->AddComponent<kx::BoxCollider>(Vector3(1.1f, 0.6f, 1), Vector3(0.0f), true);
        jumper->speed = 6.0f;
    }
    Jumper* jumper = nullptr;
    std::shared_ptr<kx::Material> shared;
};

TEST_F(JumperTest, AnUnseenPadCountsItsTurnButLeavesItsPose) {
    // Headless nothing is drawn: the angle goes on, the rotation maths waits until it shows.
    Frames(10);
    // Ten frames at speed 6 and full scale make 60. The angle is counted even though the pose
    // below has not moved.
    EXPECT_FLOAT_EQ(jumper->newRotationVec.x, 60.0f);
    EXPECT_TRUE(SameAngle(jumper->tr->localEulerAngles().x, 0.0f));
}

TEST_F(JumperTest, SpinFollowsTheTimeScale) {
    Frames(10);
    EXPECT_FLOAT_EQ(jumper->newRotationVec.x, 60.0f);
    kx::Time::timeScale = 0.5f;
    Frames(10);
    // At half scale ten frames add only 30 to the 60, and at scale zero they add nothing, so the
    // pad stands still while the game is paused.
    EXPECT_FLOAT_EQ(jumper->newRotationVec.x, 90.0f);
    kx::Time::timeScale = 0.0f;
    Frames(10);
    EXPECT_FLOAT_EQ(jumper->newRotationVec.x, 90.0f);
}

TEST_F(JumperTest, UsedPadShrinksAwayAndComesBackWhenArmed) {
    jumper->Activate();
    // An armed pad is mirrored in y, so its scale is not plain one; Activate has to restore
    // exactly this value.
    EXPECT_EQ(jumper->tr->localScale(), Vector3(1, -1, 1));
    EXPECT_TRUE(jumper->bc->enabled());
    Frames(2);
    jumper->Diactivate();
    EXPECT_FALSE(jumper->bc->enabled()) << "the trigger goes off at once";
    Frames(30);
    const float half = jumper->tr->localScale().x;
    // Only the bounds are checked, so the test holds for different easing curves as long as the
    // pad is partly shrunk after 30 frames.
    EXPECT_GT(half, 0.0f);
    EXPECT_LT(half, 1.0f);
    Frames(31);
    EXPECT_EQ(jumper->tr->localScale(), Vector3(0, 0, 0)) << "nothing left within 1 s";
    // This starts another shrink that Activate has to stop. The 60 frames below give a leftover
    // shrink time to show itself.
    jumper->Diactivate();
    jumper->Activate();  // placed again, even while shrinking
    EXPECT_EQ(jumper->tr->localScale(), Vector3(1, -1, 1));
    EXPECT_TRUE(jumper->bc->enabled());
    Frames(60);
    EXPECT_EQ(jumper->tr->localScale(), Vector3(1, -1, 1)) << "the shrink was stopped";
}

TEST_F(JumperTest, FlashFadesItsOwnMaterialOnly) {
    ASSERT_TRUE(jumper->mat);  // taken when the pad woke
    EXPECT_NE(jumper->mat, shared);
    // The mesh has to draw with the pad's own material, or the fade would change a material that
    // nobody sees.
    EXPECT_EQ(jumper->mesh->material, jumper->mat);
    jumper->Flash();
    EXPECT_EQ(jumper->mat->GetFloat("_Fade"), 1.0f);
    // Six frames fall inside the fade, so the second flash interrupts the first and must start
    // from 1 again.
    Frames(6);
    const float mid = jumper->mat->GetFloat("_Fade");
    EXPECT_GT(mid, 0.0f);
    EXPECT_LT(mid, 1.0f);
    jumper->Flash();  // a second bounce restarts the flash
    EXPECT_EQ(jumper->mat->GetFloat("_Fade"), 1.0f);
    // Thirteen frames after the restart the fade must have reached exactly 0, without a small
    // remainder.
    Frames(13);
    EXPECT_EQ(jumper->mat->GetFloat("_Fade"), 0.0f);
    EXPECT_EQ(shared->GetFloat("_Fade"), 0.0f) << "the other pads do not flash";
}

TEST_F(JumperTest, CopiesReferToTheirOwnParts) {
    jumper->busy = true;  // placed in a section
    kx::GameObject* copy = kx::Instantiate(jumper->gameObject());
    auto* twin = copy->GetComponent<Jumper>();
    ASSERT_NE(twin, nullptr);
    // The flag belongs to the original's place in a section. A copy that kept it would count as
    // placed although nothing has placed it.
    EXPECT_FALSE(twin->busy) << "a copy is idle";
    EXPECT_EQ(twin->speed, 6.0f);
    // Child 0 is the pad, the root's only child. The pointers must lead into the copy, or using
    // one pad would shrink or disarm another.
    EXPECT_EQ(twin->tr, &copy->transform().GetChild(0)->gameObject().transform());
    EXPECT_EQ(twin->bc, copy->GetComponent<kx::BoxCollider>());
    EXPECT_EQ(twin->mesh, copy->transform().GetChild(0)->gameObject().GetComponent<kx::MeshRenderer>());
    // SetUp never assigns objTR, so the jumper has to fill it in itself, for the copy as well.
    EXPECT_EQ(twin->objTR, &copy->transform());
    twin->Diactivate();
    EXPECT_TRUE(jumper->bc->enabled()) << "using the copy leaves the original armed";
}

TEST_F(JumperTest, ACopyOfAStartedPadFlashesItsOwnMaterial) {
    Frames(1);  // the original takes its own material
    auto* twin = kx::Instantiate(jumper->gameObject())->GetComponent<Jumper>();
    Frames(1);
    ASSERT_TRUE(twin->mat);
    // The original's mesh already draws with its own material when it is copied. The twin must
    // take a new one even so, or one flash would light both pads.
    EXPECT_NE(twin->mat, jumper->mat);
    EXPECT_EQ(twin->mesh->material, twin->mat);
    twin->Flash();
    EXPECT_EQ(jumper->mat->GetFloat("_Fade"), 0.0f);
}

}  // namespace

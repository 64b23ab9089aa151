// The tutorial: how many taps end it, the angle window that opens and closes the slow-motion hint,
// and the time scale a disabled or unloaded tutorial leaves behind.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "game/TutorController.h"
#include "level/Rooms.h"
#include "support/EngineFixture.h"

namespace {

// Runs a TutorController on its own, with a kinematic gun, two hint nodes and the real room
// materials around it, and records what it does through hooks. SetUp builds the surroundings, Make
// wires a disabled tutor to them, and the test enables it and then sends taps or turns the gun.
// The shoot and end hooks only count, except that the end hook also closes and disables the tutor.
// Results are read from the nodes, the wall colour and the global time values, which outlive the
// tutor.
class Tutor : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        rooms = std::make_unique<Rooms>(Rooms::Load(KESTRIX_ASSETS_DIR));
        // These are the run's own colours, which a closed hint has to bring back; the angle test
        // reads them as mainColor[2].
        rooms->ColorPreset3();
        node = kx::GameObject::Create("TutorNode");
        text = kx::GameObject::Create("TutorText");
        // Both nodes start hidden, so finding them shown later proves that the tutor switched them
        // on.
        node->SetActive(false);
        text->SetActive(false);
        gun = kx::GameObject::Create("Gun");
        gun->transform().SetEulerAngles({0, 0, 270});
        rb = gun->AddComponent<kx::Rigidbody>();
        rb->SetKinematic(true);
    }

    TutorController* Make(int level) {
        kx::ConstructionScope scope;
        auto* go = kx::GameObject::Create("Tutor");
        tutor = go->AddComponent<TutorController>();
        // Disabled until the caller enables it, because enabling reads the level through the
        // curLevel hook and needs the nodes and hooks in place.
        tutor->SetEnabled(false);
        tutor->rooms = rooms.get();
        tutor->tutorNode = node;
        tutor->tutorText = text;
        tutor->rb = rb;
        tutor->hooks.tutorShoot = [this] { ++shots; };
        // Runs inside the tap that ends the tutorial, so the tutor is disabled in the middle of
        // its own TutorPressed call.
        tutor->hooks.endTutor = [this] {
            ++ends;
            tutor->CloseTutor();
            tutor->SetEnabled(false);
        };
        // The level is captured by value, since the hook is called after Make has returned.
        tutor->hooks.curLevel = [level] { return level; };
        return tutor;
    }

    kx::Color WallColor() const { return rooms->FindMaterial("course_wall")->GetColor("_Color"); }
    bool Slowed() const { return kx::Time::timeScale == TutorController::kSlowScale; }
    bool Shown() const { return node->activeSelf() && text->activeSelf(); }

    // Owned here, while the tutor keeps a plain pointer to it.
    std::unique_ptr<Rooms> rooms;
    kx::GameObject *node = nullptr, *text = nullptr, *gun = nullptr;
    kx::Rigidbody* rb = nullptr;
    TutorController* tutor = nullptr;
    int shots = 0, ends = 0;
};

TEST_F(Tutor, TapsThatEndItDependOnTheLevelAndTheFirstTapIsNotCounted) {
    struct Case {
        int level, maxTaps;
    } cases[] = {{0, 100}, {1, 1}, {7, 1}};
    for (const Case& k : cases) {
        // Reset has to come before SetUp: SetUp replaces rooms, which the previous tutor still
        // points to.
        kx::Engine::Reset();
        SetUp();
        shots = ends = 0;
        Make(k.level)->SetEnabled(true);
        EXPECT_EQ(tutor->maxTaps, k.maxTaps) << k.level;
        EXPECT_TRUE(Shown());
        tutor->TutorPressed();  // starts the tutorial only
        EXPECT_TRUE(tutor->tutorBegin);
        EXPECT_EQ(tutor->tutorTaps, 0);
        // The loop stops one tap short of the end. Level 0 gets 99 counted taps here and the 100th
        // below, 101 shots with the uncounted first; level 1 skips the loop and fires two.
        for (int i = 1; i < k.maxTaps; ++i) tutor->TutorPressed();
        EXPECT_EQ(ends, 0) << k.level;
        tutor->TutorPressed();
        EXPECT_EQ(ends, 1) << k.level;
        EXPECT_EQ(shots, k.maxTaps + 1) << "every tap fires";
        EXPECT_FALSE(tutor->enabled());
        EXPECT_FALSE(Shown());
        EXPECT_EQ(kx::Time::timeScale, 1.0f);
    }
}

TEST_F(Tutor, TheGunsAngleOpensOrClosesTheHintOnceTheTapPauseIsOver) {
    const kx::Color tutorWall = rooms->mainColor[Rooms::kTutorScheme];
    const kx::Color runWall = rooms->mainColor[2];
    struct Case {
        float z;
        float t;     // scaled seconds since the tap
        bool open;   // the hint is up before the frame
        bool after;  // and after it
    } cases[] = {
        {260, 0.31f, false, true}, {251, 0.31f, false, true}, {289, 0.31f, false, true}, {245, 0.31f, true, false},
        {300, 0.31f, true, false}, {250, 0.31f, true, false}, {200, 0.31f, true, true},  {200, 0.31f, false, false},
        {320, 0.31f, true, true},  {260, 0.1f, false, false}, {245, 0.1f, true, true},
    };
    Make(3)->SetEnabled(true);
    // Without this first tap the angle would not be read at all.
    tutor->TutorPressed();
    for (const Case& k : cases) {
        gun->transform().SetEulerAngles({0, 0, k.z});
        // The hint is forced into the row's starting state, so no row depends on the one before
        // it.
        if (k.open)
            tutor->OpenTutor();
        else
            tutor->CloseTutor();
        tutor->t = k.t;
        Frames(1);
        EXPECT_EQ(Slowed(), k.after) << k.z << " at t " << k.t;
        EXPECT_EQ(Shown(), k.after) << k.z;
        EXPECT_EQ(WallColor(), k.after ? tutorWall : runWall) << k.z;
        // The physics step shrinks along with the slowed time, to a fiftieth of 0.02.
        EXPECT_FLOAT_EQ(kx::Time::fixedDeltaTime, k.after ? 0.0004f : 0.02f) << k.z;
    }
}

TEST_F(Tutor, BeforeTheFirstTapTheAngleIsNotRead) {
    Make(0)->SetEnabled(true);
    // 265 lies inside the opening window, so only the missing first tap keeps the hint shut.
    gun->transform().SetEulerAngles({0, 0, 265});
    Frames(40);
    EXPECT_FALSE(Slowed());
    EXPECT_EQ(shots, 0);
}

TEST_F(Tutor, ADisabledOrUnloadedTutorLeavesNormalTime) {
    enum class End { Disable, Deactivate, Destroy, Reload };
    for (End end : {End::Disable, End::Deactivate, End::Destroy, End::Reload}) {
        kx::Engine::Reset();
        SetUp();
        kx::SceneManager::Register(0, "Menu", [](kx::Scene&) {});
        Make(0)->SetEnabled(true);
        // Opened directly, so slow motion is on before each of the four endings.
        tutor->OpenTutor();
        ASSERT_TRUE(Slowed());
        switch (end) {
            case End::Disable:
                tutor->SetEnabled(false);
                break;
            case End::Deactivate:
                tutor->gameObject().SetActive(false);
                break;
            case End::Destroy:
                kx::DestroyImmediate(&tutor->gameObject());
                break;
            case End::Reload:
                kx::SceneManager::LoadScene(0);
                break;
        }
        // No frame runs in between, so normal time must be back by the time the ending call
        // returns. Only the global values are read, because the tutor may already be destroyed.
        EXPECT_EQ(kx::Time::timeScale, 1.0f) << static_cast<int>(end);
        EXPECT_FLOAT_EQ(kx::Time::fixedDeltaTime, 0.02f) << static_cast<int>(end);
    }
    // A time scale someone else set is not touched.
    kx::Engine::Reset();
    SetUp();
    Make(0)->SetEnabled(true);
    // 0.5 is neither normal time nor the tutor's slow scale, so disabling has to leave it alone.
    kx::Time::timeScale = 0.5f;
    tutor->SetEnabled(false);
    EXPECT_EQ(kx::Time::timeScale, 0.5f);
}

}  // namespace

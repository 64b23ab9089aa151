// The run's HUD, the tutorial tap and the scene-change cover, stepped headless.
#include <gtest/gtest.h>

#include "app/scenes/Persistent.h"
#include "app/scenes/RunUi.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/GlobalSplash.h"
#include "screens/TapArea.h"
#include "screens/UIGameController.h"
#include "support/EngineFixture.h"

namespace {

// Builds the whole run UI without a window, so the canvas gets a fixed size of 1080x1920. The node
// pointers are set anew for each test.
class Hud : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        {
            kx::ConstructionScope scope;
            ui = kestrix::BuildRunUi();
            ui.canvas->screenSizeOverride = kScreen;
        }
        hud = ui.hud;
        Frames(1);
    }
    void TearDown() override {
        // The time scale is static and one test slows it down; left at 0.02 it would stretch every
        // scaled wait in the tests that follow.
        kx::Time::timeScale = 1;
        EngineTest::TearDown();
    }
    static void Seconds(float s) { Frames(static_cast<int>(s * 50 + 0.5f), 0.02f); }
    static constexpr kx::Vector2 kScreen{1080, 1920};

    kestrix::RunUi ui;
    UIGameController* hud = nullptr;
};

// Slots 0 and 1 take the lit sprite and colour. Indices 3 and -1 have no slot, so they must
// neither fail nor touch slot 2, whose look is stored first for comparison.
TEST_F(Hud, StarsLightInPickUpOrderAndAnIndexWithoutASlotIsIgnored) {
    const auto empty = hud->stars[2]->sprite();
    const kx::Color emptyColor = hud->stars[2]->color();
    hud->UpdateStar(0);
    hud->UpdateStar(1);
    hud->UpdateStar(3);
    hud->UpdateStar(-1);
    for (int i : {0, 1}) {
        EXPECT_EQ(hud->stars[i]->sprite(), hud->starsComplite);
        EXPECT_EQ(hud->stars[i]->color(), hud->starColor);
        // A lit star is resized to its new sprite at 100 units per world unit: a sprite 50 pixels
        // wide at 200 pixels per unit would become 25 wide.
        EXPECT_EQ(hud->stars[i]->rectTransform()->sizeDelta(),
                  hud->starsComplite->size() * 100.0f / hud->starsComplite->pixelsPerUnit());
    }
    EXPECT_EQ(hud->stars[2]->sprite(), empty);
    EXPECT_EQ(hud->stars[2]->color(), emptyColor);
}

TEST_F(Hud, LabelsShowWhatTheRunGives) {
    hud->UpdateBulletsLabel("7/12");
    hud->UpdateCoinsLabel(1234);
    EXPECT_EQ(hud->bulletsLabel->text(), "7/12");
    EXPECT_EQ(hud->coinsAllText->text(), "1234");
    // The hint is hidden, not destroyed, which is why AppearHandTutor can bring the same object
    // back.
    hud->RemoveTutor();
    EXPECT_FALSE(hud->tutorTap->activeSelf());
    hud->AppearHandTutor();
    EXPECT_TRUE(hud->tutorTap->activeSelf());
}

TEST_F(Hud, CloserDarkensAfterItsWaitAndHidesOnlyWhenClearAgain) {
    kx::GameObject& closer = hud->closer->gameObject();
    EXPECT_FALSE(closer.activeSelf());
    hud->CloserAppear(1);
    EXPECT_TRUE(closer.activeSelf());
    EXPECT_EQ(hud->closer->color(), hud->closerColorFrom);
    // The object is active during the wait but keeps its starting colour. The fade takes about
    // half a second after that: 1 + 0.52 s reaches the end colour. The tolerance allows for a fade
    // that has just begun on this frame.
    Seconds(1);
    EXPECT_NEAR(hud->closer->color().a, hud->closerColorFrom.a, 0.01f);
    Seconds(0.52f);
    EXPECT_EQ(hud->closer->color(), hud->closerColorTo);

    hud->CloserDisappear();
    Seconds(0.4f);
    EXPECT_TRUE(closer.activeSelf());
    Seconds(0.12f);
    EXPECT_FALSE(closer.activeSelf());
    EXPECT_EQ(hud->closer->color(), hud->closerColorFrom);

    // Disappearing right after an appear with no wait still takes its full half second, and the
    // replaced appear must not show the closer again afterwards.
    hud->CloserAppear(0);
    hud->CloserDisappear();
    Seconds(0.4f);
    EXPECT_TRUE(closer.activeSelf());
    Seconds(0.12f);
    EXPECT_FALSE(closer.activeSelf());
}

TEST_F(Hud, TheFirstHudStaysTheInstance) {
    auto* second = kx::GameObject::Create("Second")->AddComponent<UIGameController>();
    EXPECT_EQ(UIGameController::instance(), hud);
    kx::DestroyImmediate(&hud->gameObject());
    // The second HUD does not move up when the first is destroyed. From here on hud and the
    // pointers in ui are no longer valid.
    EXPECT_EQ(UIGameController::instance(), nullptr);
    (void)second;
}

TEST_F(Hud, TheTutorialTapAnswersInTheFrameOfTheTouchInSlowMotion) {
    int taps = 0;
    ui.tutorTap->onTap = [&] { ++taps; };
    ui.tutorNode->SetActive(true);
    kx::Time::timeScale = 0.02f;
    Frames(1);
    kx::Input::Simulate::TouchDown(0, {540, 1200});
    // The tap fires on the touch going down, within one frame, even though time runs at a fiftieth
    // of its speed. The release must not count as a second tap.
    Frames(1);
    EXPECT_EQ(taps, 1);
    kx::Input::Simulate::TouchUp(0, {540, 1200});
    Frames(2);
    EXPECT_EQ(taps, 1);
    // The hint keeps breathing on real time.
    const kx::Vector3 before = ui.tutorText->transform().localScale();
    Frames(10);
    EXPECT_NE(ui.tutorText->transform().localScale(), before);
}

// Puts the cover over a rival canvas with order 1000 whose image fills the screen. Without that
// image, a raycast hitting the cover would say nothing about which of them is on top.
class Cover : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        gs = kestrix::BuildCover();
        canvas = gs->GetComponent<kx::Canvas>();
        canvas->screenSizeOverride = {1080, 1920};
        // Any game canvas, however high its order, draws under the cover.
        auto* other = kx::Canvas::Create("Other");
        other->screenSizeOverride = {1080, 1920};
        other->SetSortingOrder(1000);
        auto* rt = kx::RectTransform::Create("Full", other->gameObject().GetComponent<kx::RectTransform>());
        // Anchors at opposite corners with a zero size delta stretch the image over the whole
        // canvas.
        rt->SetAnchors({0, 0}, {1, 1});
        rt->SetSizeDelta({0, 0});
        rt->gameObject().AddComponent<kx::Image>();
        Frames(1);
    }
    static void Seconds(float s) { Frames(static_cast<int>(s * 50 + 0.5f), 0.02f); }
    bool CatchesTheCentre() {
        kx::Graphic* hit = kx::EventSystem::Instance().Raycast({540, 960});
        // False both when nothing is hit and when the rival image is, so an open cover has to let
        // the touch through to what lies below.
        return hit != nullptr && &hit->gameObject() == &gs->splash->gameObject();
    }

    GlobalSplash* gs = nullptr;
    kx::Canvas* canvas = nullptr;
};

TEST_F(Cover, OpensFromWhereAStoppedCloseGotTo) {
    ASSERT_EQ(GlobalSplash::instance(), gs);
    EXPECT_FALSE(CatchesTheCentre());
    gs->CloseSplash();
    EXPECT_TRUE(CatchesTheCentre());
    // Stops the close partway. The wide bounds on the reached value leave the shape of the easing
    // free.
    Seconds(0.2f);
    const float reached = gs->closeValue();
    EXPECT_GT(reached, 0.2f);
    EXPECT_LT(reached, 0.9f);
    gs->OpenSplash();
    Frames(1, 0.02f);
    // One frame later the value is a little below where the close stopped: the opening neither
    // jumps to fully closed first nor snaps open. The cover goes on blocking touches until it is
    // parked at x = -3000.
    EXPECT_LT(gs->closeValue(), reached);
    EXPECT_GT(gs->closeValue(), 0.1f);
    EXPECT_TRUE(CatchesTheCentre());
    Seconds(0.5f);
    EXPECT_EQ(gs->closeValue(), 0);
    EXPECT_EQ(gs->splash->anchoredPosition(), kx::Vector2(-3000, 0));
    EXPECT_FALSE(CatchesTheCentre());
}

TEST_F(Cover, JustCloseCoversAtOnceAndTheLastCallWins) {
    gs->JustOpen();
    gs->JustClose();
    EXPECT_EQ(gs->closeValue(), 1);
    EXPECT_EQ(gs->splash->anchoredPosition(), kx::Vector2(0, 0));
    EXPECT_TRUE(CatchesTheCentre());
    gs->OpenSplash();
    Seconds(0.2f);
    gs->JustClose();  // an open tween must not finish and park the cover afterwards
    // Longer than an opening takes, so a tween that was still running would have moved the cover
    // away by now.
    Seconds(1);
    EXPECT_EQ(gs->closeValue(), 1);
    EXPECT_TRUE(CatchesTheCentre());
}

TEST_F(Cover, SurvivesASceneLoadAndASecondCoverIsNotKept) {
    kestrix::BuildCover();
    Frames(1);
    EXPECT_EQ(GlobalSplash::instance(), gs);
    // The builder adds nothing to the new scene, so a cover found after the load must be the one
    // from before.
    kx::SceneManager::Register(100, "Empty", [](kx::Scene&) {});
    kx::SceneManager::LoadScene("Empty");
    Frames(2);
    EXPECT_EQ(GlobalSplash::instance(), gs);
    EXPECT_EQ(gs->GetComponent<kx::Canvas>()->sortingOrder(), GlobalSplash::kSortingOrder);
}

}  // namespace

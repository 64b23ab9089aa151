// A run while the window is in the background: nothing of it moves, no finger stays down, and
// the way back steps no lost time. Closing during the scene change that ends a level loses nothing.
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullBackend.h"
#include "engine/input/Input.h"
#include "game/RunFixture.h"

namespace {

struct Pose {
    float runClock;
    kx::Vector3 position;
    kx::Vector3 euler;
    int bullets;
    bool operator==(const Pose&) const = default;
};

Pose PoseOf(const GameController& gc) {
    return {gc.globalGameTime, gc.mGunTR->position(), gc.mGunTR->eulerAngles(), gc.bullets};
}

// What the window does when it loses focus: input lets go of everything, the engine is told.
void LoseFocus() {
    kx::Input::Simulate::FocusLost();
    kx::Engine::SetFocus(false);
}

}  // namespace

TEST_F(RunTest, InTheBackgroundTheRunHoldsStillAndAHeldFingerIsLetGo) {
    kx::AudioSystem::Start(kx::AudioSystem::Mode::Null);
    GameController& gc = StartRun();
    gc.bullets = 1000;
    gc.mGun->shootSpeed = 0.0f;  // a held finger fires every frame, the one of the loss included
    Hold();
    Frames(40);  // firing and climbing
    ASSERT_LT(gc.bullets, 1000);
    ASSERT_FALSE(gc.mGun->rb->isKinematic());

    LoseFocus();
    Frames(1);  // the frame that carries the loss
    ASSERT_TRUE(kx::Engine::suspended());
    ASSERT_EQ(kx::Input::touchCount(), 1);
    EXPECT_EQ(kx::Input::GetTouch(0).phase, kx::TouchPhase::Canceled) << "the finger is lifted with the focus";
    EXPECT_TRUE(gc.mGun->rb->isKinematic()) << "frozen, and the cancelled finger did not fire it free";
    EXPECT_TRUE(kx::AudioSystem::nullBackend()->held());
    const Pose held = PoseOf(gc);
    Frames(300);
    EXPECT_EQ(PoseOf(gc), held);

    kx::Engine::SetFocus(true);
    EXPECT_FALSE(kx::AudioSystem::nullBackend()->held());
    Frames(1);
    EXPECT_NEAR(gc.globalGameTime - held.runClock, 1.0f / 60.0f, 1e-4f) << "no time jump";
    Frames(60);
    EXPECT_EQ(gc.bullets, held.bullets) << "no finger stuck down: nothing fires on its own";
    EXPECT_TRUE(gc.mGun->rb->isKinematic()) << "the gun hangs until the next tap";
    Hold();
    Frames(2);
    EXPECT_LT(gc.bullets, held.bullets) << "the next tap fires";
    EXPECT_FALSE(gc.mGun->rb->isKinematic());
}

TEST_F(RunTest, ClosingDuringTheSceneChangeAfterALevelKeepsItsRewards) {
    GameController& gc = StartRun();
    FreeGun(gc, {0, 3, 0});
    gc.coins = 9;
    gc.stars = 1;
    gc.NextLvl();
    // Run until the menu is on its way, then close as the window does (the world goes at once).
    for (int i = 0; i < 600 && !kx::SceneManager::loading(); ++i) Frames(1);
    ASSERT_TRUE(kx::SceneManager::loading());
    kx::Engine::Reset();
    SPrefs::Close();
    ASSERT_TRUE(SPrefs::Open(dir.path() / "prefs.db"));
    DataManager* next = Launch();
    EXPECT_EQ(next->curLevel(), 1);
    EXPECT_EQ(next->levelCoins(), 9) << "credited by the menu at the next start";
    EXPECT_EQ(next->levelStars(), 1);
}

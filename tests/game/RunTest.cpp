// The run scene driven as a player drives it: touches through Input::Simulate, a fixed frame time.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/Bullet.h"
#include "game/Coin.h"
#include "game/Jumper.h"
#include "game/RunFixture.h"
#include "level/LevelGenerator.h"
#include "level/Section.h"
#include "screens/ContinueController.h"
#include "screens/UIGameController.h"

namespace {

// Plays runs inside the fixture's launched game and checks the controller's state against worked
// numbers. A test calls StartRun, places the gun with HangGunAt, which holds it kinematic, or
// FreeGun, which gives it a velocity, and then lets time pass. Frames and Engine::Step advance
// frames of 1/60 s, while Steps advances physics steps of 0.02 s. The stored level, the tutorial
// flag and the remote tuning are set before StartRun, because the run takes them up as it starts.
// Table rows often share one run, so state carries over from row to row unless the loop resets it.
constexpr float kEps = 1e-3f;

// Run-clock times of the shots fired while `frames` frames run.
std::vector<float> ShotTimes(GameController& gc, int frames) {
    // A shot is noticed by the bullet count dropping across one step, so the caller needs a
    // magazine that outlasts the frames. Two shots within one frame would give a single entry.
    std::vector<float> times;
    for (int i = 0; i < frames; ++i) {
        const int before = gc.bullets;
        kx::Engine::Step(1.0f / 60.0f);
        if (gc.bullets < before) times.push_back(gc.globalGameTime);
    }
    return times;
}

// Turns the gun so that its shot direction (front point minus rear point) points along `dir`.
void AimGun(GameController& gc, kx::Vector2 dir) {
    // The direction is measured from the two gun points as they stand now, so the result holds
    // whatever the current rotation is. With the shot direction along +x and dir (0, 1), turn is
    // pi/2 and 90 degrees are added to Euler z.
    const kx::Vector3 d = gc.mGun->gunPoint_1->position() - gc.mGun->gunPoint_2->position();
    const float turn = std::atan2(dir.y, dir.x) - std::atan2(d.y, d.x);
    kx::Vector3 e = gc.mGunTR->eulerAngles();
    e.z += turn * 57.29578f;
    gc.mGunTR->SetEulerAngles(e);
}

}  // namespace

TEST_F(RunTest, SetUpStandsTheGunAndFiveWallPiecesBelowTheFirstFloor) {
    GameController& gc = StartRun();
    EXPECT_EQ(gc.gState, GameController::GameState::Playing);
    EXPECT_TRUE(gc.mGun->rb->isKinematic());  // hanging until the first shot
    EXPECT_NEAR(gc.mGunTR->position().y, 2.0f, kEps);
    EXPECT_EQ(gc.bullets, gc.mGun->bulletsMax);
    const float p = gc.pieceHeight();
    ASSERT_GE(gc.wallsInUse.size(), 5u);
    // The centres stand at -2p, -p, 0, p and 2p, so wallsMax at 3p is one piece height above the
    // fifth.
    for (int k = 0; k < 5; ++k) EXPECT_NEAR(gc.wallsInUse[k]->position().y, (k - 2) * p, kEps);
    EXPECT_NEAR(gc.wallsMax, 3.0f * p, kEps);
    ASSERT_FALSE(gc.sectionsInUse.empty());
    // The first section's height is cut to a whole number: a sum of 14.7 would place it at 14.
    EXPECT_FLOAT_EQ(gc.sectionsInUse[0]->posY, std::trunc(2.0f * p + gc.sectionsInUse[0]->sectionHeight));
    // Geometry: 60 degrees at distance 14 on a 9:16 view.
    EXPECT_NEAR(gc.frustumHeight, 2.0f * 14.0f * std::tan(30.0f * 0.017453292f), kEps);
    // Half the view width: the height is about 16.17, times 9/16 gives 9.09, and half of that is
    // about 4.55. The wrap at the side edges uses this value.
    EXPECT_NEAR(gc.maxOffsetX, gc.frustumHeight * 9.0f / 16.0f * 0.5f, kEps);
}

TEST_F(RunTest, AHeldFingerFiresAtOnceThenEveryShootSpeedAndLiftingRearms) {
    GameController& gc = StartRun();
    gc.mGun->shootSpeed = 0.3f;
    gc.bullets = 1000;
    Hold();
    const float t0 = gc.globalGameTime + 1.0f / 60.0f;  // the touch is seen in the next frame
    // Shots are due at 0, 0.3, 0.6 and 0.9 s after t0; the fifth, at 1.2 s, lies beyond the 57
    // frames. A shot can only fall on a frame, hence the tolerance of one and a half frames.
    const std::vector<float> held = ShotTimes(gc, 57);  // to 0.95 s
    ASSERT_EQ(held.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(held[i] - t0, 0.3f * i, 1.5f / 60.0f);
    Lift();
    EXPECT_TRUE(ShotTimes(gc, 3).empty());
    // Only about 0.1 s has passed since the last shot, less than the 0.3 s between shots, so a
    // shot in the very next frame shows that lifting cleared the wait.
    Hold();
    EXPECT_EQ(ShotTimes(gc, 1).size(), 1u);  // a new touch fires at once
}

TEST_F(RunTest, TouchesFireNothingInTheTutorialOrAfterGameOver) {
    // The flag has to be set before StartRun, which picks Tutorial or Playing as the opening
    // state.
    dm->SetShowTutor(true);
    GameController& tutorial = StartRun();
    EXPECT_EQ(tutorial.gState, GameController::GameState::Tutorial);
    Hold();
    EXPECT_TRUE(ShotTimes(tutorial, 30).empty());
    Lift();
    Frames(2);
    tutorial.GameOver();
    Hold();
    EXPECT_TRUE(ShotTimes(tutorial, 30).empty());
}

TEST_F(RunTest, TheGunWrapsAcrossTheEdgesKeepingItsVelocityAndItsCopiesFlankIt) {
    GameController& gc = StartRun();
    // 1.5 is below the sideways speed limit of 2, so the limiter leaves the velocity alone and a
    // change could only come from the wrap.
    FreeGun(gc, {1.5f, 0.0f, 0.0f});
    gc.mGunTR->SetPosition({gc.maxOffsetX + 0.01f, 5.0f, 0.0f});
    // At 1.5 units per second a step moves the gun 0.03, so three steps carry it at most 0.09 past
    // the left edge, within the 0.1 allowed below.
    Steps(3);
    const float x = gc.mGunTR->position().x;
    EXPECT_LT(x, -gc.maxOffsetX + 0.1f);
    EXPECT_GT(x, -gc.maxOffsetX - kEps);
    EXPECT_NEAR(gc.mGun->rb->velocity().x, 1.5f, kEps);
    // The copies stand one full view width to either side, so a gun crossing one edge is already
    // shown entering at the other.
    EXPECT_NEAR(gc.mGunCopyRTR->position().x, x + 2.0f * gc.maxOffsetX, kEps);
    EXPECT_NEAR(gc.mGunCopyLTR->position().x, x - 2.0f * gc.maxOffsetX, kEps);
    // Without this check an empty collider list would let the loop below pass without testing
    // anything.
    EXPECT_FALSE(gc.mGunCopyL->colliders.empty());
    for (kx::BoxCollider* c : gc.mGunCopyL->colliders) EXPECT_FALSE(c->enabled());  // copies touch nothing
}

TEST_F(RunTest, TheCameraRidesARisingGunAndFollowsAFallingOneHalfway) {
    GameController& gc = StartRun();
    struct Case {
        float gunY, cameraY, maxY;
    };
    // The rows build on each other. At 25 the gun is below the maximum of 30, so the camera takes
    // the middle, 27.5. At 28 it is above the camera again, so the camera rides it and the maximum
    // comes down from 30 to 28. That is why 26 then gives (26 + 28) / 2 = 27.
    const Case cases[] = {{10, 10, 10}, {30, 30, 30}, {25, 27.5f, 30}, {28, 28, 28}, {26, 27, 28}};
    for (const Case& c : cases) {
        HangGunAt(gc, c.gunY);
        Frames(1);
        EXPECT_NEAR(gc.cameraPosY, c.cameraY, kEps) << "gun at " << c.gunY;
        EXPECT_NEAR(gc.maxCameraPosY, c.maxY, kEps) << "gun at " << c.gunY;
        EXPECT_NEAR(gc.cameraTR->position().y, c.cameraY, kEps);
    }
}

TEST_F(RunTest, SpeedLimitsBleedSidewaysAndUpwardSpeedPerStep) {
    GameController& gc = StartRun();
    struct Case {
        kx::Vector3 v;
        int steps;
        kx::Vector3 expected;
    };
    const float f = gc.mGun->shootForce;
    // Sideways speed above 2 loses 0.4 per step and stops at 2: 5 - 7 x 0.4 = 2.2, and the eighth
    // step ends at 2, not 1.8. Upward speed above shootForce loses 2 per step and stops at
    // shootForce, so an excess of 5 is gone after three steps. Speeds within the limits are kept.
    const Case cases[] = {
        {{5, 0, 0}, 7, {2.2f, 0, 0}},    {{5, 0, 0}, 8, {2, 0, 0}},         {{-3, 0, 0}, 1, {-2.6f, 0, 0}},
        {{1.5f, 0, 0}, 4, {1.5f, 0, 0}}, {{0, f + 5, 0}, 1, {0, f + 3, 0}}, {{0, f + 5, 0}, 3, {0, f, 0}},
    };
    for (const Case& c : cases) {
        FreeGun(gc, c.v);
        // Back to the middle of the view for each row, away from the side edges and from the drop
        // below the view that ends a run.
        gc.mGunTR->SetPosition({0.0f, gc.cameraPosY, 0.0f});
        Steps(c.steps);
        EXPECT_NEAR(gc.mGun->rb->velocity().x, c.expected.x, 1e-3f) << c.v.x << " after " << c.steps;
        EXPECT_NEAR(gc.mGun->rb->velocity().y, c.expected.y, 1e-3f) << c.v.y << " after " << c.steps;
    }
}

TEST_F(RunTest, AShotIsShapedByTheGunsShotPropsAndBrakesAFallingGun) {
    GameController& gc = StartRun();
    gc.mGun->shotProps = {2.0f, 0.8f};
    const float f = gc.mGun->shootForce;
    const float m = gc.mGun->rb->mass();
    struct Case {
        kx::Vector2 dir;
        kx::Vector3 before;
        kx::Vector2 after;  // velocity right after the impulse
    };
    // With shotProps {2, 0.8} the sideways part of a shot is halved, 0.7071 to 0.3536, and a shot
    // straight down keeps a fifth of its force. The upward part stays whole.
    const Case cases[] = {
        {{0, 1}, {0, 0, 0}, {0, f / m}},
        {{0.7071068f, 0.7071068f}, {0, 0, 0}, {0.3535534f * f / m, 0.7071068f * f / m}},
        {{0, -1}, {0, 0, 0}, {0, -0.2f * f / m}},
        {{0, 1}, {0, -8, 0}, {0, -8.0f / 20.0f + f / m}},  // falling: braked to a twentieth first
        {{0, 1}, {0, 1, 0}, {0, 1.0f + f / m}},            // rising: kept
    };
    for (const Case& c : cases) {
        FreeGun(gc, c.before);
        gc.mGunTR->SetPosition({0.0f, gc.cameraPosY, 0.0f});
        gc.mGunTR->SetEulerAngles({0, 0, -90});
        AimGun(gc, c.dir);
        Steps(1);
        // The step above may have changed the velocity, so the starting value is set again right
        // before the shot.
        gc.mGun->rb->SetVelocity(c.before);
        gc.bullets = 5;
        // Called directly, so neither the touch nor the wait between shots plays a part.
        gc.Shoot();
        EXPECT_NEAR(gc.mGun->rb->velocity().x, c.after.x, 1e-2f) << c.dir.x << "," << c.dir.y;
        EXPECT_NEAR(gc.mGun->rb->velocity().y, c.after.y, 1e-2f) << c.dir.x << "," << c.dir.y;
        EXPECT_EQ(gc.bullets, 4);
    }
}

TEST_F(RunTest, TheEmptyClickSpendsNothingAndReleasesAHangingGun) {
    GameController& gc = StartRun();
    gc.bullets = 1;
    gc.Shoot();
    EXPECT_EQ(gc.bullets, 0);
    // The last bullet has set the gun free, so it is hung again; otherwise the click could not
    // show that it releases a kinematic gun.
    HangGunAt(gc, gc.mGunTR->position().y);
    gc.Shoot();
    EXPECT_EQ(gc.bullets, 0);
    EXPECT_FALSE(gc.mGun->rb->isKinematic());
    EXPECT_NEAR(gc.cameraMainTR->localPosition().y, -0.2f, kEps);  // the jolt of (0, 1) x 0.2, downward
}

TEST_F(RunTest, AGunStrandedWithAnEmptyMagazineEndsTheRunAfterTwoSeconds) {
    GameController& gc = StartRun();
    // The row with one bullet left comes first, because the row with none ends the run that both
    // share.
    for (const int left : {1, 0}) {
        FreeGun(gc, {0, 0, 0});
        gc.mGunTR->SetPosition({0.0f, gc.cameraPosY, 0.0f});
        gc.bullets = left;
        Steps(95);  // 1.9 s at rest
        EXPECT_NE(gc.gState, GameController::GameState::GameOver) << left;
        // Together 105 steps, or 2.1 s, so the two-second mark falls within these ten.
        Steps(10);
        EXPECT_EQ(gc.gState == GameController::GameState::GameOver, left == 0) << left;
    }
}

TEST_F(RunTest, AmmunitionPickUpsRefillOrAddOne) {
    GameController& gc = StartRun();
    gc.mGun->bulletsMax = 12;
    // A full magazine goes one over its maximum, 12 to 13, and the label then reads 13/12. Below
    // the maximum the pick-up fills to 12, however few are left.
    for (const auto& [before, after] : {std::pair{12, 13}, std::pair{3, 12}, std::pair{0, 12}}) {
        gc.bullets = before;
        kx::GameObject& crate = gc.bulletsObj.back()->gameObject();
        // Every pick-up hides the crate, and the next row takes the same one, so it is switched on
        // again.
        crate.SetActive(true);
        gc.AddBullets(crate);
        EXPECT_EQ(gc.bullets, after) << before;
        EXPECT_EQ(gc.gUI->bulletsLabel->text(), std::to_string(after) + "/12");
        EXPECT_FALSE(crate.activeSelf());
    }
}

TEST_F(RunTest, TouchingACoinCountsItAndTheCoinStaysBusyUntilItsSectionDrops) {
    GameController& gc = StartRun();
    Coin* coin = nullptr;
    Section* home = nullptr;
    // Sections are placed as the gun climbs, so the search goes up in half units with a frame
    // after each. It keeps the first coin found and the section that holds it.
    for (float y = 2.0f; !coin && y < 100.0f; y += 0.5f) {
        HangGunAt(gc, y);
        Frames(1);
        for (Section* s : gc.sectionsInUse)
            for (PooledObject* o : s->activeObjects)
                if (!coin && (coin = dynamic_cast<Coin*>(o))) home = s;
    }
    ASSERT_NE(coin, nullptr) << "level 1 holds coins";
    FreeGun(gc, {0, 0, 0});
    // The gun is put right onto the coin, and the physics steps that follow report the contact.
    gc.mGunTR->SetPosition(coin->transform().position());
    Steps(2);
    EXPECT_EQ(gc.coins, 1);
    EXPECT_FALSE(coin->gameObject().activeSelf());
    EXPECT_TRUE(coin->busy);
    // Climb: the coin is busy as long as its section stands, and free the step it leaves.
    for (float y = gc.mGunTR->position().y; coin->busy && y < 400.0f; y += 0.5f) {
        // Checked at every height while the coin is busy. The loop ends once busy clears, and the
        // section must be gone by then, so both have to change in the same frame.
        ASSERT_NE(std::find(gc.sectionsInUse.begin(), gc.sectionsInUse.end(), home), gc.sectionsInUse.end());
        HangGunAt(gc, y);
        Frames(1);
    }
    EXPECT_FALSE(coin->busy);
    EXPECT_EQ(std::find(gc.sectionsInUse.begin(), gc.sectionsInUse.end(), home), gc.sectionsInUse.end());
}

TEST_F(RunTest, AJumperBouncesOncePerTenthOfASecond) {
    GameController& gc = StartRun();
    Frames(12);  // past the first 0.1 s of run time
    FreeGun(gc, {0, -4, 0});
    Jumper* a = gc.jumpersObj[0];
    Jumper* b = gc.jumpersObj[1];
    for (Jumper* j : {a, b}) {
        j->gameObject().SetActive(true);
        j->Activate();
    }
    gc.PickJump(a->gameObject());
    // A bounce switches the jumper's collider off, which makes the collider the sign of whether a
    // touch counted.
    EXPECT_FALSE(a->bc->enabled());
    EXPECT_GT(gc.mGun->rb->velocity().y, 0.0f);
    Frames(3);  // 0.05 s
    gc.PickJump(b->gameObject());
    EXPECT_TRUE(b->bc->enabled()) << "still armed";
    // Seven frames since the first bounce, about 0.117 s, so the tenth of a second is over.
    Frames(4);
    gc.PickJump(b->gameObject());
    EXPECT_FALSE(b->bc->enabled());
}

TEST_F(RunTest, AFallOpensTheContinueScreenAndARevivePutsTheGunBackMidView) {
    dm->SetCurCoins(120);
    UseRemote(R"({"tm.UseServerTime": 0, "ReviveCost": 50})");
    GameController& gc = StartRun();
    // A full view height below the camera is half a view under the bottom edge, which counts as a
    // fall.
    HangGunAt(gc, gc.cameraPosY - gc.frustumHeight);
    Frames(2);
    EXPECT_EQ(gc.gState, GameController::GameState::GameOver);
    EXPECT_FALSE(gc.mGun->gameObject().activeSelf());
    // Raising the event gives the continue screen's answer. The price is taken and play resumes
    // within this call: 120 - 50 = 70.
    ContinueController::ContinueRevive.Raise(true);
    EXPECT_EQ(gc.gState, GameController::GameState::Playing);
    EXPECT_EQ(dm->curCoins(), 70);
    EXPECT_TRUE(gc.mGun->gameObject().activeSelf());
    EXPECT_EQ(gc.bullets, gc.mGun->bulletsMax);
    EXPECT_EQ(gc.gUI->bulletsLabel->text(), std::to_string(gc.bullets) + "/" + std::to_string(gc.bullets));
    Frames(3);
    EXPECT_TRUE(gc.mGun->rb->isKinematic());
    EXPECT_NEAR(gc.mGunTR->position().y, gc.cameraPosY, 0.05f);
    // The gun hangs at the same 270 degrees as an Euler z of -90.
    EXPECT_NEAR(gc.mGun->rb->rotationZDegrees(), 270.0f, 0.5f);

    // The second fall of the run goes straight back to the menu.
    HangGunAt(gc, gc.cameraPosY - gc.frustumHeight);
    Frames(2);
    EXPECT_EQ(gc.gState, GameController::GameState::GameOver);
    Frames(80);
    EXPECT_EQ(ActiveScene(), "Start");
    EXPECT_FALSE(dm->gameWin);
    EXPECT_TRUE(dm->toHomeFromGame);
    EXPECT_EQ(dm->curLevel(), 0);
}

TEST_F(RunTest, ACoinReviveTheBalanceNoLongerCoversLeavesTheRun) {
    dm->SetCurCoins(10);
    GameController& gc = StartRun();
    gc.GameOver();
    // The balance is compared with the price at this moment. When it falls short nothing is
    // charged and the run stays over, then leaves for the menu.
    ContinueController::ContinueRevive.Raise(true);
    EXPECT_EQ(gc.gState, GameController::GameState::GameOver);
    EXPECT_EQ(dm->curCoins(), 10);
    Frames(80);
    EXPECT_EQ(ActiveScene(), "Start");
}

TEST_F(RunTest, FinishingTheLevelStoresItsCoinsAndStarsAndReturnsToTheMenu) {
    dm->SetShowTutor(true);
    GameController& gc = StartRun();
    FreeGun(gc, {0, 3, 0});
    gc.coins = 17;
    gc.stars = 2;
    gc.NextLvl();
    EXPECT_EQ(gc.gState, GameController::GameState::GameOver);
    // The rewards and the new level are stored within the NextLvl call, before another frame runs,
    // so they do not depend on the scene change.
    EXPECT_EQ(dm->levelCoins(), 17);
    EXPECT_EQ(dm->levelStars(), 2);
    EXPECT_EQ(dm->curLevel(), 1);
    EXPECT_TRUE(dm->gameWin);
    EXPECT_FALSE(dm->showTutor());
    EXPECT_TRUE(dm->firstTutorCompleted());
    EXPECT_EQ(gc.lg->levelFinish->color, gc.lg->finishColor);
    // Half a second in, the run scene is still up; after 80 frames, about 1.33 s, the menu has
    // replaced it.
    Frames(30);
    EXPECT_EQ(ActiveScene(), "Game");
    EXPECT_GT(gc.mGun->rb->velocity().y, 9.0f);  // flying away
    Frames(50);
    EXPECT_EQ(ActiveScene(), "Start");
    // The menu's start must not raise the level a second time.
    EXPECT_EQ(dm->curLevel(), 1);
}

TEST_F(RunTest, StarsStandOnEveryThirdOfTheLevelsFloors) {
    struct Case {
        int level;  // stored, 0-based
        int floors;
        std::array<int, 3> starFloors;
    };
    // The spacing matches (floors - 1) / 3 rounded down: 12 / 3 = 4 for 13 floors and 17 / 3 = 5
    // for 18. The third star therefore stands below the last floor.
    for (const Case& c : {Case{0, 13, {4, 8, 12}}, Case{8, 13, {4, 8, 12}}, Case{80, 18, {5, 10, 15}}}) {
        dm->SetCurLevel(c.level);
        GameController& gc = StartRun();
        EXPECT_EQ(gc.maxFloors, c.floors) << c.level;
        EXPECT_EQ(gc.starSections, c.starFloors) << c.level;
    }
}

TEST_F(RunTest, TheExitStaysPutOnceTheLastFloorIsPlaced) {
    GameController& gc = StartRun();
    float y = gc.mGunTR->position().y;
    // The height limit ends the climb if the last floor is never placed, and the assertion after
    // the loop then reports it.
    while (gc.curFloor < gc.maxFloors && y < 600.0f) {
        HangGunAt(gc, y += 0.5f);
        Frames(1);
    }
    ASSERT_EQ(gc.curFloor, gc.maxFloors);
    // The exit comes down onto the last section with the next wall piece, and stays there.
    const float top = gc.wallsMax;
    while (gc.wallsMax == top) {
        HangGunAt(gc, y += 0.5f);
        Frames(1);
    }
    const float exitY = gc.lg->levelFinish->transform().position().y;
    EXPECT_NEAR(exitY, gc.sectionsMax + 2.0f, kEps);
    for (int i = 0; i < 20; ++i) {
        // Twenty climbs could add 10 units, so the height is capped three units under the exit and
        // the gun stays clear of it.
        HangGunAt(gc, y = std::min(y + 0.5f, exitY - 3.0f));
        Frames(1);
    }
    EXPECT_NEAR(gc.lg->levelFinish->transform().position().y, exitY, kEps);
}

TEST_F(RunTest, TheSameTapsGiveTheSameRun) {
    auto play = [this] {
        GameController& gc = StartRun();
        // Ten seconds with a tap every 40 frames, each held for five: fifteen taps at the same
        // frames in both runs.
        for (int f = 0; f < 600; ++f) {
            if (f % 40 == 0) Hold();
            if (f % 40 == 5) Lift();
            kx::Engine::Step(1.0f / 60.0f);
        }
        const kx::Vector3 p = gc.mGunTR->position();
        return std::vector<float>{p.x,
                                  p.y,
                                  gc.mGun->rb->rotationZDegrees(),
                                  static_cast<float>(gc.bullets),
                                  static_cast<float>(gc.coins),
                                  gc.wallsMax};
    };
    dm->curArenaIndex = 0;
    kx::Random::InitState(7);  // the colour draw comes before the course seeds the generator
    const std::vector<float> first = play();
    // The second run starts from a rebuilt engine, so the scenes are registered again and dm is
    // taken from the new launch. The tutorial flag, arena index and random seed must match the
    // first run.
    kx::Engine::Reset();
    kestrix::RegisterScenes();
    dm = Launch();
    dm->SetShowTutor(false);
    dm->curArenaIndex = 0;
    kx::Random::InitState(7);
    // Compared without tolerance: one float that differs in its last bit fails the test.
    EXPECT_EQ(play(), first);
}

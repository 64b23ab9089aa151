// The menu's line about the run the player has just left.
#include <gtest/gtest.h>

#include <string>

#include "app/scenes/StartScene.h"
#include "profile/ProfileFixture.h"

namespace {

class StartLine : public ProfileTest {};

// The line is built only from the profile fields set below, so no scene is needed.
TEST_F(StartLine, TellsTheLastRun) {
    DataManager* dm = Launch();
    struct Case {
        bool back, won;
        int level, coins, stars;
        std::string line;
    };
    // The first case has a win, coins and stars but no return from a run, so nothing is shown. A
    // win shows the level as stored and leaves out a reward that is zero. A loss shows the stored
    // level plus one, so 2 reads as LEVEL 3, and it drops the 17 coins and 2 stars.
    const Case cases[] = {
        {false, true, 4, 9, 1, ""},
        {true, true, 3, 17, 2, "LEVEL 3 COMPLETE  +17 \u25CF  +2 \u2605"},
        {true, true, 1, 0, 0, "LEVEL 1 COMPLETE"},
        {true, false, 2, 17, 2, "LEVEL 3 FAILED"},
    };
    for (const Case& c : cases) {
        // All the inputs are set again on each pass, so no case inherits a flag or a reward from
        // the one before.
        dm->toHomeFromGame = c.back;
        dm->gameWin = c.won;
        dm->SetCurLevel(c.level);
        dm->SetLevelCoins(c.coins);
        dm->SetLevelStars(c.stars);
        EXPECT_EQ(kestrix::LastRunLine(*dm), c.line);
    }
}

}  // namespace

// The real "Start" scene on a profile of fakes, stepped headless.
#include <functional>

#include "app/scenes/SceneRegistry.h"
#include "app/scenes/SplashScene.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "level/Guns.h"
#include "profile/DefaultSettings.h"
#include "profile/TimeManager.h"
#include "screens/StartCanvasController.h"

namespace {

// Each test prepares the profile through dm first and calls Open() afterwards, so the menu starts
// from the state the test describes.
class Menu : public ProfileTest {
protected:
    DataManager* dm = nullptr;
    void SetUp() override {
        ProfileTest::SetUp();
        kestrix::RegisterScenes();
        dm = Launch();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use dm without
        // checking it.
        ASSERT_NE(dm, nullptr);
    }
    // A player who has finished the tutorial and accepted the terms.
    void Seasoned() {
        // These flags live in the profile behind dm, so call this before Open() and again whenever
        // a relaunch has replaced dm.
        dm->SetFirstTutorCompleted(true);
        dm->SetShowTutor(false);
        dm->SetTermsAndPrivacyAccepted(true);
    }
    // Loads the scene afresh each time and steps it before looking up the controller. The
    // reference belongs to that one scene: after another Open() use the newly returned one.
    StartCanvasController& Open() {
        kx::SceneManager::LoadScene("Start");
        Frames(2);
        StartCanvasController* m = StartCanvasController::instance();
        EXPECT_NE(m, nullptr);
        return *m;
    }
    // The added half rounds to the nearest frame instead of cutting down: 1.1 s gives 66 frames
    // and 0.6 s gives 36.
    static void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
    // A missing object counts as off, so a false result does not tell a hidden object from an
    // absent one.
    static bool On(const kx::GameObject* go) { return go != nullptr && go->activeSelf(); }
    // The gun button's model is drawn (its camera renders) only while the button shows.
    static bool GunButtonDrawn() {
        // The camera is searched for by name, so renaming it in the scene would make the button
        // look hidden to these tests.
        for (const kx::Camera* c : kx::Camera::allCameras())
            if (c->gameObject().name() == "MenuGunCamera") return true;
        return false;
    }
};

// Seasoned() is left out on purpose: the tutorial and the terms are still open, and that is the
// state which hides the buttons.
TEST_F(Menu, FirstLaunchHidesTheMetaGameAndShowsTheTerms) {
    dm->SetGiftFree(1);  // a free box waits, but the boxes are not shown yet
    StartCanvasController& m = Open();
    for (kx::GameObject* go : m.hideList) EXPECT_FALSE(On(go));
    EXPECT_FALSE(GunButtonDrawn());
    EXPECT_FALSE(On(m.freeChestGlowsGO[0])) << "a ready free box's glow waits for its box";
    EXPECT_TRUE(On(m.termsAndPrivacyTxt));
    EXPECT_TRUE(On(m.logo));
    EXPECT_FALSE(m.glitchImage->gameObject().activeSelf());
    EXPECT_EQ(std::string(m.playBtnText->text()), "PLAY");
    EXPECT_EQ(std::string(m.levelNumText->text()), "LEVEL 1");
    // Pressing play is itself the acceptance of the terms. The flag is set at once, while the
    // change of scene needs the frames that follow.
    m.PlayPressed();
    EXPECT_TRUE(dm->TermsAndPrivacyAccepted());
    Seconds(0.6f);
    EXPECT_EQ(kx::SceneManager::GetActiveScene().name(), "Game");
    EXPECT_FALSE(kx::Input::tapKeysHeld()) << "in the run Space and pad A fire again";
}

TEST_F(Menu, TheSplashTermsAreAcceptedWithTheGamepad) {
    kx::SceneManager::LoadScene(std::string(kestrix::kSplashSceneName));
    Frames(2);
    // Each key is down for one frame and up for the next, so the scene sees two separate presses,
    // the D-pad first and then A.
    for (kx::KeyCode k : {kx::KeyCode::GamepadDpadDown, kx::KeyCode::GamepadA}) {
        kx::Input::Simulate::KeyDown(k);
        Frames(1);
        kx::Input::Simulate::KeyUp(k);
        Frames(1);
    }
    EXPECT_TRUE(dm->TermsAndPrivacyAccepted());
}

TEST_F(Menu, BackFromALostRunShowsReplayAndTheLossSign) {
    Seasoned();
    // Both flags are needed for a loss: gameWin alone says nothing unless the player has come back
    // from a run.
    dm->toHomeFromGame = true;
    dm->gameWin = false;
    StartCanvasController& m = Open();
    EXPECT_EQ(std::string(m.playBtnText->text()), "REPLAY");
    // The shadow is a separate text beside the caption under the same parent, so a change to the
    // caption alone would leave the old word behind it.
    const kx::Transform* shadow = m.playBtnText->transform().parent()->Find("Shadow");
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->gameObject().GetComponent<kx::Text>()->text(), "REPLAY") << "the caption's shadow follows it";
    EXPECT_TRUE(m.glitchImage->gameObject().activeSelf());
    EXPECT_FALSE(On(m.logo));
    EXPECT_EQ(m.glitchBg1->color(), m.glitchBgColors[1]);
    EXPECT_FALSE(On(m.completeNode));  // no level complete panel after a loss
    for (kx::GameObject* go : m.hideList) EXPECT_TRUE(On(go));
}

// The layers are the gun window, then the settings popup over it. Back goes from WindowPopup to
// Window to Menu, one state per press. The leaderboard takes a press of its own, and only a press
// with nothing open asks to quit.
TEST_F(Menu, BackKeyPeelsOneLayerAtATimeAndQuitsLast) {
    Seasoned();
    StartCanvasController& m = Open();
    EXPECT_TRUE(GunButtonDrawn());
    m.SwitchGuns();
    EXPECT_FALSE(GunButtonDrawn());
    m.SettingsPressed();
    EXPECT_EQ(dm->screenState, DataManager::ScreenState::WindowPopup);
    m.SettingsPressed();  // closing leaves the state
    EXPECT_EQ(dm->screenState, DataManager::ScreenState::WindowPopup);
    // The popup is already closed here, but the state still says WindowPopup, so this press only
    // brings the state down to Window and the gun window needs another.
    m.BackPressed();
    EXPECT_EQ(dm->screenState, DataManager::ScreenState::Window);
    m.BackPressed();
    EXPECT_EQ(dm->screenState, DataManager::ScreenState::Menu);
    EXPECT_TRUE(On(m.mainNode));
    EXPECT_TRUE(GunButtonDrawn());
    m.ShowGC();
    m.BackPressed();
    EXPECT_FALSE(On(m.leaderboardNode));
    EXPECT_FALSE(kx::Application::quitRequested());
    // The last press comes through the input system rather than a direct call, so it takes a frame
    // to be noticed.
    kx::Input::Simulate::KeyDown(kx::KeyCode::Escape);
    Frames(1);
    EXPECT_TRUE(kx::Application::quitRequested());
}

TEST_F(Menu, SettingsSwitchesReachTheProfile) {
    Seasoned();
    StartCanvasController& m = Open();
    m.SettingsPressed();
    // The old values are kept because the test expects each switch to flip whatever the defaults
    // are.
    const bool sound = dm->soundMute(), music = dm->musicMute(), vibro = dm->vibroMute(), notify = dm->notifyMute();
    m.SoundPressed();
    m.MusicPressed();
    m.VibroPressed();
    m.NotifPressed();
    EXPECT_EQ(dm->soundMute(), !sound);
    EXPECT_EQ(dm->musicMute(), !music);
    EXPECT_EQ(dm->vibroMute(), !vibro);
    EXPECT_EQ(dm->notifyMute(), !notify);
    // The variable holds the mute state before the press. If sound was on, it is now muted and the
    // icon is number 1; if it was muted, the icon is number 0.
    EXPECT_EQ(m.soundIcon->sprite(), m.settingsIcons[sound ? 0 : 1]);
}

// Each choice on the level complete panel must credit the rewards exactly once. The later taps in
// a case, and the back press after it, must neither pay again nor change the scene the first tap
// chose.
TEST_F(Menu, LevelCoinsReachTheBalanceOnceWhateverIsTapped) {
    struct Case {
        const char* name;
        std::function<void(StartCanvasController&)> choose;
        const char* scene;
    };
    const Case cases[] = {
        {"home", [](StartCanvasController& m) { m.CompleteHome(); }, "Start"},
        {"next",
         [](StartCanvasController& m) {
             m.CompleteNext();
             m.CompleteNext();
             m.CompleteRestart();
         },
         "Game"},
        {"restart",
         [](StartCanvasController& m) {
             m.CompleteRestart();
             m.CompleteHome();
         },
         "Game"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a relaunch, which returns a new manager. The scenes are registered
        // and the profile is filled again before the menu is opened.
        dm = Relaunch();
        kestrix::RegisterScenes();
        Seasoned();
        dm->SetCurCoins(100);
        dm->SetCurChestStars(2);
        dm->SetCurLevel(5);
        dm->SetLevelCoins(25);
        dm->SetLevelStars(2);
        dm->toHomeFromGame = true;
        dm->gameWin = true;
        StartCanvasController& m = Open();
        EXPECT_TRUE(On(m.completeNode));
        Seconds(2);
        EXPECT_EQ(dm->curCoins(), 100);  // the panel holds the crediting back
        c.choose(m);
        m.BackPressed();
        Seconds(4);
        // 100 coins plus 25 make 125, and 2 stars plus 2 make 4. A second crediting would show 150
        // or 6. The level's own counters must be empty, or the next menu would pay them out again.
        EXPECT_EQ(dm->curCoins(), 125);
        EXPECT_EQ(dm->levelCoins(), 0);
        EXPECT_EQ(dm->curChestStars(), 4);
        EXPECT_EQ(dm->levelStars(), 0);
        EXPECT_EQ(kx::SceneManager::GetActiveScene().name(), c.scene);
    }
}

TEST_F(Menu, HomeCreditsBeforeTheFlightsAndTheFlightsOnlyShowIt) {
    Seasoned();
    dm->SetCurCoins(10);
    dm->SetLevelCoins(25);
    dm->SetCurChestStars(2);
    dm->SetLevelStars(3);
    dm->toHomeFromGame = true;
    dm->gameWin = true;
    StartCanvasController& m = Open();
    m.CompleteHome();
    // By now both flights have begun and no star has landed yet, so the profile and the display
    // can be seen to differ.
    Seconds(1.1f);
    EXPECT_EQ(dm->curCoins(), 35);
    EXPECT_EQ(m.coinsInFlight, 10);
    // The profile already holds 35, but the label still shows the old balance of 10 and catches up
    // as the coins land.
    EXPECT_EQ(std::string(m.coinsAddText->text()), "10");
    // The stars are in the box before they fly; the button fills as they land.
    EXPECT_EQ(dm->curChestStars(), 5);
    EXPECT_EQ(dm->levelStars(), 0);
    EXPECT_EQ(m.starsInFlight, 3);
    // The icons count from zero: the old 2 stars light numbers 0 and 1, and number 2 waits. After
    // landing, 5 stars light up to number 4.
    EXPECT_EQ(m.starChestStars[1]->color(), m.starReadyColor);
    EXPECT_EQ(m.starChestStars[2]->color(), m.starWaitColor);
    Seconds(3);
    EXPECT_EQ(m.coinsInFlight, 0);
    EXPECT_EQ(m.starsInFlight, 0);
    EXPECT_EQ(std::string(m.coinsAddText->text()), "35");
    EXPECT_EQ(m.starChestStars[4]->color(), m.starReadyColor);
    EXPECT_EQ(m.starChestStars[5]->color(), m.starWaitColor);
    // Leaving the menu mid-flight loses nothing and flies nothing again.
    dm->SetLevelStars(2);
    Open().CompleteHome();
    Seconds(1.1f);
    ASSERT_EQ(StartCanvasController::instance()->starsInFlight, 2);
    // With the flag cleared the reopened menu is an ordinary visit, so the two stars cut off in
    // flight must already be counted: 5 plus 2 make 7, and the icon with index 6 is lit.
    dm->toHomeFromGame = false;
    StartCanvasController& again = Open();
    Seconds(1.5f);
    EXPECT_EQ(again.starsInFlight, 0);
    EXPECT_EQ(dm->curChestStars(), 7);
    EXPECT_EQ(again.starChestStars[6]->color(), again.starReadyColor);
}

// Level 25 marks both review flags in a single showing, so the second opening of the menu has
// nothing left to ask.
TEST_F(Menu, ReviewAtLevelTwentyFiveSetsBothFlagsOnce) {
    Seasoned();
    dm->SetCurLevel(25);
    StartCanvasController& m = Open();
    Seconds(1.2f);
    EXPECT_TRUE(m.reviewShown);
    EXPECT_TRUE(On(m.reviewNode));
    EXPECT_TRUE(dm->reviewLevel1Showed());
    EXPECT_TRUE(dm->reviewLevel2Showed());
    m.RatePressed();
    EXPECT_EQ(browser.opened.size(), 1u);
    StartCanvasController& again = Open();
    Seconds(1.2f);
    EXPECT_FALSE(again.reviewShown);
}

TEST_F(Menu, FreeBoxTimerFollowsTheTrustedClock) {
    Seasoned();
    CV::TimeManager* tm = CV::TimeManager::Instance();
    ASSERT_TRUE(tm->IsReady());
    const std::string key(DefaultSettings::KEY_NONGAME_LOOTBOX_FREE_TIME);
    // The stamp is set back by 14341 of the 14400 seconds, which leaves a countdown short enough
    // to run out within the test.
    tm->ResetTimeStampForKey(key, 14400 - 59);  // 59 s left
    dm->SetGiftFree(0);
    StartCanvasController& m = Open();
    EXPECT_EQ(std::string(m.giftTimeText->text()), "0m 59sec");
    // One second more than the time left, so the box becomes ready while the menu is open and
    // without a reload.
    Seconds(60);
    EXPECT_EQ(dm->giftFree(), 1);
    EXPECT_EQ(std::string(m.giftTimeText->text()), "READY");
    EXPECT_TRUE(On(m.freeChestGlowsGO[0]));
}

// From one hour up the text has hours and minutes and drops the seconds: 14399 is 3 h, 59 min and
// 59 s, shown as 3h 59min. Below an hour it has minutes and seconds, and a negative time counts as
// zero.
TEST(MenuText, GiftTimer) {
    EXPECT_EQ(StartCanvasController::GiftTimerText(3600), "1h 0min");
    EXPECT_EQ(StartCanvasController::GiftTimerText(3599), "59m 59sec");
    EXPECT_EQ(StartCanvasController::GiftTimerText(14399), "3h 59min");
    EXPECT_EQ(StartCanvasController::GiftTimerText(-5), "0m 0sec");
}

class GunTuning : public ProfileTest {};

TEST_F(GunTuning, OnlyThreeNumbersRetuneARecord) {
    // The key is the gun's name followed by _GUN. Only B has exactly three numbers; A has two, C
    // starts with a letter and D has four.
    UseRemote(R"({"A_GUN": "30,8", "B_GUN": "31,7,0.5", "C_GUN": "x,7,0.5", "D_GUN": "1,2,3,4"})");
    RSettings::InitDefaults();
    Guns guns;
    for (const char* n : {"A", "B", "C", "D"}) {
        GunSettings g;
        g.name = n;
        g.shootForce = 20;
        g.bullets = 9;
        g.shootSpeed = 1;
        guns.guns.push_back(g);
    }
    StartCanvasController::UpdGunsSettings(guns, 4);
    EXPECT_EQ(guns.guns[0].shootForce, 20);
    EXPECT_EQ(guns.guns[1].shootForce, 31);
    EXPECT_EQ(guns.guns[1].bullets, 7);
    EXPECT_FLOAT_EQ(guns.guns[1].shootSpeed, 0.5f);
    // C has a valid 7 in second place, yet the bullets stay at 9: a bad record is refused whole,
    // not applied field by field.
    EXPECT_EQ(guns.guns[2].bullets, 9);
    EXPECT_EQ(guns.guns[3].bullets, 9);
}

}  // namespace

TEST_F(Menu, ClosingWhileTheRewardsFlyLosesNoneOfThem) {
    Seasoned();
    dm->SetCurCoins(10);
    dm->SetLevelCoins(25);
    dm->SetLevelStars(3);
    dm->toHomeFromGame = true;
    dm->gameWin = true;
    StartCanvasController& m = Open();
    m.CompleteHome();
    // Steps single frames until the first star takes off, and gives up after 600, which is ten
    // seconds, so a flight that never starts fails the check below instead of hanging.
    for (int i = 0; i < 600 && m.starsInFlight == 0; ++i) Frames(1);
    Seconds(1.4f);  // the first star may have landed, the others are still on their way
    ASSERT_GT(m.starsInFlight, 0);
    ASSERT_GT(m.coinsInFlight, 0);
    // The window closes: the world goes at once, as at exit; the next launch opens the menu.
    dm = Relaunch();
    kestrix::RegisterScenes();
    EXPECT_EQ(dm->curCoins(), 35) << "coins are credited before they fly";
    // The sum counts every star once, whether it is already in the box or still owed from the
    // level, so it holds at whatever moment the flight is cut off.
    EXPECT_EQ(dm->curChestStars() + dm->levelStars(), 3) << "each star is moved as it lands";
    // Opening the menu again must settle the stars still owed without paying the coins a second
    // time: 35 stays 35.
    Open();
    Seconds(4);
    EXPECT_EQ(dm->curChestStars(), 3);
    EXPECT_EQ(dm->levelStars(), 0);
    EXPECT_EQ(dm->curCoins(), 35);
}

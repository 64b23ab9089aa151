// The free box and star box screens on the real "Start" scene, and the reward pattern.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/GameContent.h"
#include "app/scenes/SceneRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "level/Guns.h"
#include "profile/ProfileFixture.h"
#include "profile/RSettings.h"
#include "screens/ChestFreeOpener.h"
#include "screens/ChestStarOpener.h"
#include "screens/StartCanvasController.h"

namespace {

// Null counts as off, so a true result also proves that the object exists, while a false one does
// not.
bool On(const kx::GameObject* go) { return go != nullptr && go->activeSelf(); }

bool Contains(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }

// Calls ChestOpener::Choose directly, with no scene loaded: the launched profile says which skins
// are owned, and the shared game content gives the guns.
class BoxPattern : public ProfileTest {
protected:
    DataManager* dm = nullptr;
    const Guns* guns = nullptr;
    void SetUp() override {
        ProfileTest::SetUp();
        dm = Launch();
        guns = &kestrix::GameContent::Shared().guns;
    }
};

TEST_F(BoxPattern, DefaultRowsRepeatAndCoinsComeFromTheTable) {
    const std::vector<int> free = RSettings::GetIntArray("FreeChestRaw"), star = RSettings::GetIntArray("StarChestRaw");
    const std::vector<int> amounts = RSettings::GetIntArray("FreeGiftAmmount");
    kx::Rng rng(7);
    // Twelve openings cover the free row twice and the star row four times: skins fall at 0 and 6
    // in the one, and at 0, 3, 6 and 9 in the other.
    for (int n = 0; n < 12; ++n) {
        const ChestReward f = ChestOpener::Choose(free, n, amounts, *guns, *dm, rng);
        EXPECT_EQ(f.IsSkin(), n % 6 == 0) << n;
        if (!f.IsSkin()) {
            EXPECT_TRUE(Contains(amounts, f.coins)) << f.coins;
        }
        EXPECT_EQ(ChestOpener::Choose(star, n, amounts, *guns, *dm, rng).IsSkin(), n % 3 == 0) << n;
    }
    // The same seed draws the same reward.
    kx::Rng a(42), b(42);
    const ChestReward x = ChestOpener::Choose(free, 0, amounts, *guns, *dm, a);
    const ChestReward y = ChestOpener::Choose(free, 0, amounts, *guns, *dm, b);
    EXPECT_EQ(x.gun, y.gun);
    EXPECT_EQ(x.skin, y.skin);
}

TEST_F(BoxPattern, OnlyLockedSkinsSoldForCoinsAreWon) {
    // With a single skin entry in the row every opening number lands on it, so only the locks
    // decide between skin and coins.
    const std::vector<int> skinRow{ChestOpener::kSkinRow};
    kx::Rng rng(3);
    // Every coin skin owned but one: that one is the only possible skin.
    int lastGun = -1, lastSkin = -1;
    for (size_t g = 0; g < guns->guns.size(); ++g) {
        // The setting holds one comma-separated entry per skin, so the entry's position s is also
        // the skin's index.
        const std::string row = RSettings::GetString(guns->guns[g].name + "_SKINS");
        size_t start = 0;
        // The bound includes row.size() so that an empty entry after a last comma is still
        // visited. The loop normally ends at the break, once no comma is left.
        for (int s = 0; start <= row.size(); ++s) {
            const size_t comma = row.find(',', start);
            const std::string entry = row.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            // The size check keeps an entry beyond the gun's skin list from being written to the
            // profile.
            if (entry.find("coins") != std::string::npos && s < static_cast<int>(guns->guns[g].skins.size())) {
                dm->SetGunSkin(static_cast<int>(g), s, 1);
                lastGun = static_cast<int>(g);
                lastSkin = s;
            }
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
    }
    // If no coin skin was found, both indexes are still -1 and must not reach SetGunSkin.
    ASSERT_GE(lastGun, 0);
    dm->SetGunSkin(lastGun, lastSkin, -3);  // a video count is not an unlock, but it is not 0 either
    EXPECT_FALSE(ChestOpener::Choose(skinRow, 0, {75}, *guns, *dm, rng).IsSkin());
    dm->SetGunSkin(lastGun, lastSkin, 0);
    // The generator runs on between draws, yet each must name the same skin because it is the only
    // one at 0.
    for (int i = 0; i < 5; ++i) {
        const ChestReward r = ChestOpener::Choose(skinRow, i, {75}, *guns, *dm, rng);
        EXPECT_EQ(r.gun, lastGun);
        EXPECT_EQ(r.skin, lastSkin);
    }
    // None left: the skin row gives coins.
    dm->SetGunSkin(lastGun, lastSkin, 1);
    const ChestReward r = ChestOpener::Choose(skinRow, 0, {75}, *guns, *dm, rng);
    EXPECT_FALSE(r.IsSkin());
    EXPECT_EQ(r.coins, 75);
}

// Drives the two boxes through the real menu scene. SetUp registers the scenes, since Open loads
// one by name, and puts the profile past the tutorial, the terms and the first lootbox before
// anything loads.
class Boxes : public ProfileTest {
protected:
    DataManager* dm = nullptr;
    void SetUp() override {
        ProfileTest::SetUp();
        kestrix::RegisterScenes();
        dm = Launch();
        ASSERT_NE(dm, nullptr);
        dm->SetFirstTutorCompleted(true);
        dm->SetShowTutor(false);
        dm->SetTermsAndPrivacyAccepted(true);
        dm->SetFirstLootbox(false);
    }
    // Loads the menu and runs two frames before handing it out. Profile values that the menu
    // should start with, such as the free gift, are set before this call.
    StartCanvasController& Open() {
        kx::SceneManager::LoadScene("Start");
        Frames(2);
        return *StartCanvasController::instance();
    }
    // Counts 60 frames to the second. Adding a half rounds to the nearest frame, so 1.9 s is 114
    // frames even if the product falls just below that.
    static void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
    static ChestFreeOpener* Free(StartCanvasController& m) { return m.chestFreeNode->GetComponent<ChestFreeOpener>(); }
};

TEST_F(Boxes, FreeBoxGrantsASkinThenCoinsAndStoresThemBeforeTheClaim) {
    // One free gift is ready, so the box offers its plain open button and not the video one.
    dm->SetGiftFree(1);
    StartCanvasController& m = Open();
    Seconds(1.5f);
    // This balance is the base for both openings below, so the skin reward must not add coins
    // either.
    const int coins0 = dm->curCoins();
    m.chestFreeNode->SetActive(true);
    ChestFreeOpener* box = Free(m);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(On(box->openBtnGO));
    EXPECT_FALSE(On(box->videoOpenBtnGO));
    box->OpenChest();
    // The checks at 1.9 s and 2.2 s bracket the moment the reward appears. A change to the burst's
    // length has to keep it between them or move both.
    Seconds(1.9f);
    EXPECT_EQ(box->giftState, 0);  // still bursting
    Seconds(0.3f);
    // The first box ever gives a skin: unlocked, noticed and opened on the gun screen.
    ASSERT_EQ(box->giftState, 1);
    const ChestReward won = box->lastReward;
    EXPECT_EQ(dm->GetGunSkin(won.gun, won.skin), 1);
    const std::vector<std::string> notices = dm->gunsSkinsNotifs();
    ASSERT_FALSE(notices.empty());
    // A notice is the gun and skin index joined by a dash, so gun 2 with skin 5 would read 2-5.
    EXPECT_EQ(notices.back(), std::to_string(won.gun) + "-" + std::to_string(won.skin));
    EXPECT_EQ(dm->tempGunOpen, won.gun);
    // Opening spends the free gift and moves the count to 1, which makes the next opening a coin
    // row.
    EXPECT_EQ(dm->giftFree(), 0);
    EXPECT_EQ(dm->freeChestCount(), 1);
    EXPECT_TRUE(On(box->claimBtnGO));
    EXPECT_TRUE(On(&box->gunImg->gameObject()));
    Seconds(2);
    // Leaving without the claim keeps the skin.
    box->Close();
    EXPECT_FALSE(On(m.chestFreeNode));
    EXPECT_EQ(dm->GetGunSkin(won.gun, won.skin), 1);

    // The next one gives coins, stored at once; the claim only shows them.
    m.chestFreeNode->SetActive(true);
    // With the gift spent, the timer node shows and the open button does not. The test calls
    // OpenChest itself to reach the second reward.
    EXPECT_TRUE(On(box->chestTimeNodeGO));
    EXPECT_FALSE(On(box->openBtnGO));
    box->OpenChest();
    Seconds(2.5f);
    ASSERT_EQ(box->giftState, 2);
    EXPECT_TRUE(Contains(RSettings::GetIntArray("FreeGiftAmmount"), box->coinsAmmount));
    // Read before any claim, so the sum below proves that the coins were paid at the opening.
    const int after = dm->curCoins();
    EXPECT_EQ(after, coins0 + box->coinsAmmount);
    box->ClaimGift();
    // A second claim must be harmless: three seconds later the balance is unchanged and the menu's
    // text has reached it.
    box->ClaimGift();
    EXPECT_FALSE(On(m.chestFreeNode));
    Seconds(3);
    EXPECT_EQ(dm->curCoins(), after);
    EXPECT_EQ(std::string(m.coinsAddText->text()), std::to_string(after));
}

TEST_F(Boxes, TimerRunningOutClaimsAWaitingReward) {
    dm->SetGiftFree(1);
    dm->SetFreeChestCount(1);  // a coin row
    StartCanvasController& m = Open();
    m.chestFreeNode->SetActive(true);
    ChestFreeOpener* box = Free(m);
    box->OpenChest();
    Seconds(2.5f);
    ASSERT_EQ(box->giftState, 2);
    // Called here in place of waiting for the timer. It has to close the box, reset its state and
    // make the next free gift ready, although the reward was never claimed.
    m.GiftReady();
    EXPECT_FALSE(On(m.chestFreeNode));
    EXPECT_EQ(box->giftState, 0);
    EXPECT_EQ(dm->giftFree(), 1);
}

TEST_F(Boxes, BackingOutOfTheVideoOfferLetsTheMenuGoOn) {
    StartCanvasController& m = Open();
    m.OpenFreeGiftAsAds();
    // The flag is set by hand, so that BackPressed is seen to clear it along with hiding the box.
    m.chestOnScreen = true;
    EXPECT_TRUE(On(m.chestFreeNode));
    m.BackPressed();
    EXPECT_FALSE(On(m.chestFreeNode));
    EXPECT_FALSE(m.chestOnScreen);
    EXPECT_FALSE(dm->popupOpened);
}

TEST_F(Boxes, StarBoxOpensAtTenAndKeepsTheRest) {
    // One star short of the ten needed: index 8 is the ninth star and lit, index 9 the tenth and
    // still waiting.
    dm->SetCurChestStars(9);
    StartCanvasController& m = Open();
    m.chestStarNode->SetActive(true);
    auto* box = m.chestStarNode->GetComponent<ChestStarOpener>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(On(box->lockedBtnGO));
    EXPECT_FALSE(On(box->openBtnGO));
    EXPECT_EQ(box->stars[8]->color(), box->starReadyColor);
    EXPECT_EQ(box->stars[9]->color(), box->starWaitColor);
    box->OpenChest();  // locked
    // Waits as long as a real opening gets in these tests, so a late reward would show up too.
    Seconds(2.5f);
    EXPECT_EQ(box->giftState, 0);
    EXPECT_EQ(dm->curChestStars(), 9);

    dm->SetCurChestStars(13);
    // The count was changed behind the open box, so it is told to refresh before its buttons are
    // checked.
    box->UpdateStars();
    EXPECT_FALSE(On(box->lockedBtnGO));
    EXPECT_TRUE(On(box->openBtnGO));
    dm->SetStarChestCount(1);  // a coin row
    const int coins0 = dm->curCoins();
    box->OpenChest();
    Seconds(2.5f);
    ASSERT_EQ(box->giftState, 2);
    // Opening costs ten stars: 13 leaves 3, which carry over to the next box.
    EXPECT_EQ(dm->curChestStars(), 3);
    EXPECT_EQ(dm->starChestCount(), 2);
    EXPECT_EQ(dm->curCoins(), coins0 + box->coinsAmmount);
    EXPECT_TRUE(Contains(RSettings::GetIntArray("StarGiftAmmount"), box->coinsAmmount));
    // The menu's progress shows 3 of 10.
    EXPECT_EQ(m.starChestStars[2]->color(), m.starReadyColor);
    EXPECT_EQ(m.starChestStars[3]->color(), m.starWaitColor);
    box->ClaimGift();
    EXPECT_FALSE(On(m.chestStarNode));
    // The same sum as before the claim, so claiming pays nothing more.
    EXPECT_EQ(dm->curCoins(), coins0 + box->coinsAmmount);
}

}  // namespace

// Keyboard and gamepad focus on the menu.
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "ui/MenuFocus.h"
#include "ui/UIButton.h"

namespace {

// Adds key presses to the menu set up by Boxes. Key runs one frame with the key down and one with
// it up, so each call is a separate press, even of the same key.
class Focus : public Boxes {
protected:
    static void Key(kx::KeyCode k) {
        kx::Input::Simulate::KeyDown(k);
        Frames(1);
        kx::Input::Simulate::KeyUp(k);
        Frames(1);
    }
};

TEST_F(Focus, ArrowsMoveTheRingReturnPressesAndOnlyTheTopPanelCounts) {
    StartCanvasController& m = Open();
    Seconds(2);
    auto* focus = m.gameObject().GetComponent<MenuFocus>();
    ASSERT_NE(focus, nullptr);
    // The ring stays hidden until a key is used. The first arrow gives a button the focus and
    // shows the ring.
    EXPECT_FALSE(On(&focus->ring->gameObject()));
    Key(kx::KeyCode::DownArrow);
    ASSERT_NE(focus->focused(), nullptr);
    EXPECT_TRUE(On(&focus->ring->gameObject()));
    // Down to the bottom row, then across it to the play button.
    for (int i = 0; i < 6; ++i) Key(kx::KeyCode::GamepadDpadDown);
    // The cap of three presses turns a missing button into a failed check below instead of an
    // endless loop.
    for (int i = 0; i < 3 && focus->focused()->gameObject().name() != "Play"; ++i) Key(kx::KeyCode::RightArrow);
    EXPECT_EQ(focus->focused()->gameObject().name(), "Play");
    Key(kx::KeyCode::GamepadDpadLeft);
    EXPECT_EQ(focus->focused()->gameObject().name(), "Rate");
    // A presses: the settings button opens its panel.
    for (int i = 0; i < 8; ++i) Key(kx::KeyCode::UpArrow);
    for (int i = 0; i < 3 && focus->focused()->gameObject().name() != "Settings"; ++i) Key(kx::KeyCode::LeftArrow);
    ASSERT_EQ(focus->focused()->gameObject().name(), "Settings");
    int clicks = 0;
    // This listener counts the presses, while settingsOpened shows that the button's own action
    // ran as well.
    focus->focused()->onClick.Add([&clicks] { ++clicks; });
    Key(kx::KeyCode::Return);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(m.settingsOpened);
    // The panel must be closed before the star box is opened below, since the topmost layer
    // decides which buttons can take the focus.
    Key(kx::KeyCode::Escape);
    EXPECT_FALSE(m.settingsOpened);

    // With the star box open only its buttons take the focus; B closes the layer.
    m.chestStarNode->SetActive(true);
    Key(kx::KeyCode::DownArrow);
    ASSERT_NE(focus->focused(), nullptr);
    EXPECT_TRUE(focus->focused()->transform().IsChildOf(m.chestStarNode->transform()));
    Key(kx::KeyCode::GamepadB);
    EXPECT_FALSE(On(m.chestStarNode));
}

TEST_F(Focus, PadAPressesTheFocusedButtonAndTapsNothingUnderTheCentre) {
    // The gun button sits under the screen's centre: a tap there would open the gun screen.
    StartCanvasController& m = Open();
    Seconds(2);
    auto* focus = m.gameObject().GetComponent<MenuFocus>();
    ASSERT_NE(focus, nullptr);
    Key(kx::KeyCode::GamepadA);  // nothing focused yet: only the ring shows
    ASSERT_NE(focus->focused(), nullptr);
    EXPECT_EQ(dm->screenState, DataManager::ScreenState::Menu);
    for (int i = 0; i < 6; ++i) Key(kx::KeyCode::GamepadDpadDown);
    for (int i = 0; i < 3 && focus->focused()->gameObject().name() != "Rate"; ++i) Key(kx::KeyCode::GamepadDpadLeft);
    ASSERT_EQ(focus->focused()->gameObject().name(), "Rate");
    // Both keys must press the focused button. The screen state is checked after each one, so a
    // stray tap is pinned to the key that caused it.
    for (kx::KeyCode k : {kx::KeyCode::GamepadA, kx::KeyCode::Space}) {
        Key(k);
        Seconds(0.5f);
        EXPECT_EQ(dm->screenState, DataManager::ScreenState::Menu);
        EXPECT_FALSE(On(m.gunsNode));
    }
    EXPECT_EQ(browser.opened.size(), 2u);  // the rate button, once per press
}

}  // namespace

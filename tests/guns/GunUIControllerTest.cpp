// The gun screen's skin area on a real profile: every unlock kind from locked to owned, the
// badges, and skin rows that cannot be read.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/ShaderProperty.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "guns/GunUIController.h"
#include "level/Guns.h"
#include "profile/ProfileFixture.h"

namespace {

// Drives the gun screen's controller through its public calls and checks the profile, the visible
// buttons and the callbacks afterwards. SetUp builds three guns with six skins each, a launched
// profile and the bare UI objects, then activates the controller. A test writes a gun's unlock row
// with Row, switches to that gun, touches a slot and reads the result through Action and Locked.
// Videos do not play: their completions wait in a list until the test calls them, so it decides
// when and how each one ends.
class GunUI : public ProfileTest {
protected:
    Guns guns;
    DataManager* dm = nullptr;
    GunUIController* ui = nullptr;
    bool ready = true;
    std::vector<std::function<void(bool)>> shown;  // completions of the videos shown
    int backs = 0;
    std::vector<int> bought;

    void SetUp() override {
        ProfileTest::SetUp();
        for (const char* name : {"Glock", "Revolver", "Uzi"}) {
            GunSettings g;
            g.name = name;
            // The index is the gun's place in the list, and the profile calls use the same number.
            // Bullets follow from it, 10, 11 and 12, so the text on screen tells which gun is
            // open.
            g.globalIndex = static_cast<int>(guns.guns.size());
            g.bullets = 10 + g.globalIndex;
            for (int s = 0; s < 6; ++s) g.skins.push_back({s, "slate", nullptr, nullptr});
            guns.guns.push_back(g);
        }
        dm = Launch();
        ASSERT_NE(dm, nullptr);
        // A skin's stored value is 1 when owned and 0 when locked; a negative value counts watched
        // videos, so -4 means four. Everything starts locked here except skin 0 of gun 0, which is
        // also the selected one.
        for (int g = 0; g < 3; ++g)
            for (int s = 0; s < 6; ++s) dm->SetGunSkin(g, s, 0);
        dm->SetGunSkin(0, 0, 1);
        dm->SetCurGun(0);
        dm->SetCurSkin(0);
        dm->SetGunsSkinsNotifs({});
        kx::GameObject* root = kx::GameObject::Create("GunUI");
        ui = root->AddComponent<GunUIController>();
        ui->guns = &guns;
        const auto make = [&](const char* name) {
            kx::GameObject* go = kx::GameObject::Create(name);
            go->transform().SetParent(&root->transform(), false);
            return go;
        };
        // The four lists run in parallel: index i in each belongs to skin slot i, so they must
        // grow together.
        for (int i = 0; i < 6; ++i) {
            ui->skinsBtn.push_back(make("Slot"));
            ui->skinsBtnLocks.push_back(make("Lock")->AddComponent<kx::Image>());
            ui->skinsBtnBgImg.push_back(make("Bg")->AddComponent<kx::Image>());
            ui->notifBtnGO.push_back(make("Badge"));
            ui->notifBtnGO.back()->SetActive(false);
        }
        ui->watchBtnText = make("WatchText")->AddComponent<kx::Text>("");
        ui->buyBtnText = make("BuyText")->AddComponent<kx::Text>("");
        ui->gunBulletsText = make("Bullets")->AddComponent<kx::Text>("");
        // Goes through the addresses of the controller's fields, so that each field receives a
        // button object of its own.
        for (kx::GameObject** b : {&ui->buyBtnGO, &ui->watchBtnGO, &ui->noWatchBtnGO, &ui->selectBtnGO,
                                   &ui->selectedBtnGO, &ui->chestBtnGO, &ui->followBtnGO, &ui->sharingBtnGO})
            *b = make("Button");
        ui->videoReady = [this] { return ready; };
        ui->showVideo = [this](std::function<void(bool)> done) {
            // The completion is stored, not called, which leaves a gap between showing a video and
            // its reward.
            shown.push_back(std::move(done));
            return true;
        };
        ui->onBackToMain = [this] { ++backs; };
        ui->onSkinBought = [this](int cost) { bought.push_back(cost); };
        // Comes last, once the fields and callbacks above are filled in.
        ui->Activate();
    }
    // The row holds one comma separated token per skin slot, stored under the gun's name plus
    // _SKINS. Both strings go into the JSON unescaped, so they must not contain quotes.
    void Row(const std::string& gun, const std::string& row) { UseRemote("{\"" + gun + "_SKINS\": \"" + row + "\"}"); }
    // The one action button on show ("" when none).
    std::string Action() const {
        // Names of visible buttons are joined with a plus, so two at once give something like
        // "buy+watch" and fail a comparison with one name. The sharing button is left out because
        // it shows together with "selected".
        std::string on;
        const std::pair<kx::GameObject*, const char*> all[] = {
            {ui->buyBtnGO, "buy"},       {ui->watchBtnGO, "watch"},       {ui->noWatchBtnGO, "novideo"},
            {ui->selectBtnGO, "select"}, {ui->selectedBtnGO, "selected"}, {ui->chestBtnGO, "chest"},
            {ui->followBtnGO, "follow"}};
        for (auto [go, name] : all)
            if (go->activeSelf()) on += on.empty() ? name : std::string("+") + name;
        return on;
    }
    bool Locked(int slot) const { return ui->skinsBtnLocks[slot]->gameObject().activeSelf(); }
};

TEST_F(GunUI, CoinSkinIsRefusedWhenShortAndBoughtWithEnough) {
    Row("Revolver", "coins_300,coins_500,coins_500,video_8,video_8,chest");
    dm->SetCurCoins(400);
    ui->SwitchGun(1);
    EXPECT_EQ(std::string(ui->gunBulletsText->text()), "11");
    ui->TouchedSkin(1);
    EXPECT_EQ(Action(), "buy");
    EXPECT_EQ(std::string(ui->buyBtnText->text()), "500");
    EXPECT_FALSE(ui->sharingBtnGO->activeSelf());
    // 400 coins against a price of 500: coins, skin and callback must all stay untouched.
    ui->BuySkin();
    EXPECT_EQ(dm->curCoins(), 400);
    EXPECT_EQ(dm->GetGunSkin(1, 1), 0);
    EXPECT_TRUE(bought.empty());

    dm->SetCurCoins(500);
    ui->BuySkin();
    EXPECT_EQ(dm->curCoins(), 0);
    EXPECT_EQ(dm->GetGunSkin(1, 1), 1);
    // Buying also selects: the current gun moves from 0 to 1 and the current skin to the one
    // bought.
    EXPECT_EQ(dm->curGun(), 1);
    EXPECT_EQ(dm->curSkin(), 1);
    EXPECT_FALSE(Locked(1));
    EXPECT_EQ(Action(), "selected");
    EXPECT_TRUE(ui->sharingBtnGO->activeSelf());
    EXPECT_EQ(bought, std::vector<int>{500});
    ui->BuySkin();  // owned now: a second press takes nothing
    EXPECT_EQ(dm->curCoins(), 0);
}

TEST_F(GunUI, VideoSkinCountsOnlyGrantedRewards) {
    Row("Glock", "opened,coins_500,coins_500,video_6,video_6,chest");
    dm->SetGunSkin(0, 3, -4);  // four watched
    ui->SwitchGun(0);
    ui->TouchedSkin(3);
    EXPECT_EQ(Action(), "watch");
    // The label shows what is left: video_6 with four watched gives 2.
    EXPECT_EQ(std::string(ui->watchBtnText->text()), "2");

    ui->WatchSkin();
    ASSERT_EQ(shown.size(), 1u);
    shown[0](false);  // closed early
    EXPECT_EQ(dm->GetGunSkin(0, 3), -4);
    // The same completion is called again, now with a reward. The count goes from -4 to -5, which
    // shows that the early close used up nothing.
    shown[0](true);
    EXPECT_EQ(dm->GetGunSkin(0, 3), -5);
    EXPECT_EQ(std::string(ui->watchBtnText->text()), "1");
    EXPECT_TRUE(Locked(3));

    ui->WatchSkin();
    ASSERT_EQ(shown.size(), 2u);
    shown[1](true);
    // The sixth video completes the row: the stored value jumps from -5 to 1 instead of going on
    // to -6, and the skin is selected at once.
    EXPECT_EQ(dm->GetGunSkin(0, 3), 1);
    EXPECT_EQ(dm->curSkin(), 3);
    EXPECT_FALSE(Locked(3));
    EXPECT_EQ(Action(), "selected");
    EXPECT_EQ(backs, 0);

    // No video ready: the no-video button, and pressing watch shows nothing.
    ready = false;
    ui->TouchedSkin(4);
    EXPECT_EQ(Action(), "novideo");
    ui->WatchSkin();
    EXPECT_EQ(shown.size(), 2u);
}

TEST_F(GunUI, VideoRowLoweredBelowTheWatchedCountOpensAndReturnsToTheMenu) {
    Row("Glock", "opened,coins_500,coins_500,video_3,video_6,chest");
    // Five videos are already watched while the row now asks for three, so touching the slot is
    // enough to open the skin. Unlike an unlock by watching, this one calls onBackToMain.
    dm->SetGunSkin(0, 3, -5);
    ui->SwitchGun(0);
    ui->TouchedSkin(3);
    EXPECT_EQ(dm->GetGunSkin(0, 3), 1);
    EXPECT_EQ(dm->curSkin(), 3);
    EXPECT_EQ(backs, 1);
}

TEST_F(GunUI, FollowOpensTheProfileAndUnlocksChestOnlyHints) {
    Row("Uzi", "opened,instagramm_kestrixgame,coins_5,video_1,video_1,chest");
    dm->SetGunSkin(2, 0, 1);
    ui->SwitchGun(2);
    // A chest slot only shows its own button; its stored value is still 0 at the end of the test.
    ui->TouchedSkin(5);
    EXPECT_EQ(Action(), "chest");
    ui->TouchedSkin(1);
    EXPECT_EQ(Action(), "follow");
    // The part of the token after the underscore becomes the profile name in the address. The skin
    // is granted and selected in the same call, with no answer from the browser needed.
    ui->FollowSkin();
    ASSERT_EQ(browser.opened.size(), 1u);
    EXPECT_EQ(browser.opened[0], "https://www.instagram.com/kestrixgame");
    EXPECT_EQ(dm->GetGunSkin(2, 1), 1);
    EXPECT_EQ(dm->curGun(), 2);
    EXPECT_EQ(dm->curSkin(), 1);
    EXPECT_EQ(dm->GetGunSkin(2, 5), 0);  // the box skin is not given here
}

TEST_F(GunUI, BadgesShowForTheirGunAndTouchingOneKeepsTheOthers) {
    Row("Uzi", "opened,coins_5,coins_5,video_1,video_1,chest");
    dm->SetGunSkin(2, 4, 1);
    // Each entry is gun, dash, slot: "2-4" marks slot 4 of gun 2. The empty entry checks that a
    // malformed one shows no badge and disturbs no other.
    dm->SetGunsSkinsNotifs({"2-4", "0-1", "", "1-2"});
    ui->SwitchGun(0);
    EXPECT_TRUE(ui->notifBtnGO[1]->activeSelf());
    EXPECT_FALSE(ui->notifBtnGO[4]->activeSelf());
    ui->SwitchGun(2);
    EXPECT_TRUE(ui->notifBtnGO[4]->activeSelf());
    EXPECT_FALSE(ui->notifBtnGO[1]->activeSelf());
    ui->TouchedSkin(4);
    EXPECT_FALSE(ui->notifBtnGO[4]->activeSelf());
    // Touching removes "2-4", and the empty entry goes with it; the rest keep their order.
    EXPECT_EQ(dm->gunsSkinsNotifs(), (std::vector<std::string>{"0-1", "1-2"}));
}

TEST_F(GunUI, SelectingFlashesExceptSkinZero) {
    dm->SetGunSkin(0, 2, 1);
    ui->SwitchGun(0);
    EXPECT_EQ(ui->flash(), 0);
    ui->TouchedSkin(2);
    EXPECT_EQ(Action(), "select");
    EXPECT_EQ(ui->flash(), 1);
    // Forty frames are enough for a flash to fade out completely, so the next value read comes
    // from the next call alone.
    Frames(40);
    EXPECT_EQ(ui->flash(), 0);
    ui->SwitchSkin();
    EXPECT_EQ(ui->flash(), 1);
    Frames(40);
    ui->TouchedSkin(0);
    Frames(40);
    ui->SwitchSkin();  // back to skin 0: no flash
    EXPECT_EQ(ui->flash(), 0);
}

TEST_F(GunUI, EachModelFlashesAndWearsItsOwnMaterial) {
    std::vector<std::shared_ptr<kx::Texture>> skins;
    for (GunSettings& g : guns.guns) {
        g.gunMatUI = kx::Material::Create(kx::ShaderKind::Toon);
        g.gunMatUI->SetFloat(kx::ShaderProperty::Fade, 0);
        // Every skin gets a texture object of its own, because the checks below compare pointers,
        // not pixels.
        for (SkinSettings& s : g.skins) skins.push_back(s.skin = std::make_shared<kx::Texture>(1, 1));
        ui->buttonMats.push_back(g.gunMatUI->Clone());  // as the menu's gun button makes them
    }
    const auto fade = [](const std::shared_ptr<kx::Material>& m) { return m->GetFloat(kx::ShaderProperty::Fade); };
    dm->SetGunSkin(0, 2, 1);
    dm->SetGunSkin(1, 0, 1);
    dm->SetGunSkin(1, 3, 1);
    // SetUp activated the controller before the guns had materials, so it is activated again now
    // that they do.
    ui->Activate();
    ui->SwitchGun(0);
    const std::shared_ptr<kx::Material> model0 = ui->ModelMaterial(0), model1 = ui->ModelMaterial(1);
    ASSERT_TRUE(model0 && model1);
    // The carousel model must have its own copy, apart from the record's material and the menu
    // button's; otherwise a flash on one would show on the others.
    EXPECT_NE(model0, guns.guns[0].gunMatUI);
    EXPECT_NE(model0, ui->buttonMats[0]);

    ui->TouchedSkin(2);  // a preview: the carousel model flashes and shows it, nothing else does
    EXPECT_EQ(fade(model0), 1);
    EXPECT_EQ(model0->mainTexture(), guns.guns[0].skins[2].skin);
    EXPECT_EQ(fade(ui->buttonMats[0]), 0);
    EXPECT_EQ(fade(guns.guns[0].gunMatUI), 0);
    EXPECT_EQ(fade(model1), 0);
    EXPECT_NE(ui->buttonMats[0]->mainTexture(), guns.guns[0].skins[2].skin);
    // Ten frames catch the flash half way, strictly between 1 and 0, so the switch below
    // interrupts it while model 0 is still partly white.
    Frames(10);
    EXPECT_GT(fade(model0), 0);
    EXPECT_LT(fade(model0), 1);

    // Another gun's flash mid-way leaves no model white.
    ui->SwitchGun(1);
    ui->TouchedSkin(3);
    EXPECT_EQ(fade(model0), 0);
    EXPECT_EQ(fade(model1), 1);
    Frames(40);
    EXPECT_EQ(fade(model1), 0);

    // Selecting puts the skin on that gun's button model only.
    ui->SwitchGun(0);
    ui->TouchedSkin(2);
    ui->SwitchSkin();
    EXPECT_EQ(ui->buttonMats[0]->mainTexture(), guns.guns[0].skins[2].skin);
    // Skin 3 of gun 1 was only previewed, never selected, so that gun's button must not wear it.
    EXPECT_NE(ui->buttonMats[1]->mainTexture(), guns.guns[1].skins[3].skin);
    EXPECT_EQ(fade(ui->buttonMats[0]), 0);
}

TEST_F(GunUI, RowsThatCannotBeReadKeepTheSkinLocked) {
    struct Case {
        std::string row;
        int slot;
    };
    // The unreadable tokens are a price that is no number, missing or negative, a video count of
    // zero, and a follow token without a profile name. The last two rows have no token at all for
    // the slot touched.
    const Case cases[] = {
        {"opened,coins_abc,coins_5,video_1,video_1,chest", 1},
        {"opened,coins_,coins_5,video_1,video_1,chest", 1},
        {"opened,coins_-50,coins_5,video_1,video_1,chest", 1},
        {"opened,coins_500,coins_5,video_0,video_1,chest", 3},
        {"opened,coins_500,coins_5,video_1,instagramm,chest", 4},
        {"opened,coins_500", 3},  // short: no token for slot 3
        {"", 2},
    };
    // Plenty of coins, so a refused purchase can only come from the row and not from the price.
    dm->SetCurCoins(100000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        Row("Glock", c.row);
        ui->SwitchGun(0);
        ui->TouchedSkin(c.slot);
        EXPECT_EQ(Action(), "");
        ui->BuySkin();
        ui->WatchSkin();
        ui->FollowSkin();
        // Had a video been shown despite the bad row, granting its reward here would unlock the
        // skin and fail the checks below.
        for (auto& done : shown) done(true);
        shown.clear();
        EXPECT_TRUE(Locked(c.slot));
        // Zero or a negative count both mean not owned, so either is accepted.
        EXPECT_LE(dm->GetGunSkin(0, c.slot), 0);
        EXPECT_EQ(dm->curCoins(), 100000);
        EXPECT_TRUE(browser.opened.empty());
    }
    // A long row reads its first tokens.
    Row("Glock", "opened,coins_7,coins_5,video_1,video_1,chest,coins_1,extra");
    ui->SwitchGun(0);
    ui->TouchedSkin(1);
    EXPECT_EQ(Action(), "buy");
    EXPECT_EQ(std::string(ui->buyBtnText->text()), "7");
}

TEST(SkinToken, ReadsTheRuleAndItsArgument) {
    using R = GunUIController::Rule;
    struct Case {
        const char* token;
        R rule;
        int count;
        const char* link;
    };
    // A few results are easy to break: chest wins even as the argument in video_chest, a third
    // part as in coins_500_x is ignored, and coins_5x is bad because the whole argument has to be
    // a number. A plain opened token carries no rule.
    const Case cases[] = {
        {"chest", R::Chest, 0, ""},         {"video_6", R::Video, 6, ""},          {"coins_500", R::Coins, 500, ""},
        {"coins_500_x", R::Coins, 500, ""}, {"instagramm_kx", R::Follow, 0, "kx"}, {"opened", R::None, 0, ""},
        {"video_chest", R::Chest, 0, ""},   {"coins_5x", R::Bad, 0, ""},           {"video", R::Bad, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        const GunUIController::SkinRule r = GunUIController::ParseToken(c.token);
        EXPECT_EQ(r.rule, c.rule);
        // The count is compared only for the two rules that use one; the link is compared for
        // every token.
        if (c.rule == R::Coins || c.rule == R::Video) {
            EXPECT_EQ(r.count, c.count);
        }
        EXPECT_EQ(r.link, c.link);
    }
}

}  // namespace

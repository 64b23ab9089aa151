// The player profile: first run, stored values and their events, skins, video muting, services.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "ProfileFixture.h"
#include "ads/AdsManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Logger.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "platform/GameCenterManager.h"
#include "profile/TimeManager.h"

namespace {

using Profile = ProfileTest;

// A profile placed by hand is in the active scene, one made by DataManager is in the persistent
// scene, so both are counted.
int ObjectsNamed(const std::string& name) {
    int n = 0;
    for (kx::Scene* s : {&kx::SceneManager::GetActiveScene(), &kx::SceneManager::PersistentScene()})
        for (int i = 0; i < s->objectCount(); ++i) n += s->objectAt(i)->name() == name;
    return n;
}

TEST_F(Profile, FirstLaunchWritesTheDefaultsAndMutesHapticsExactlyWithoutSupport) {
    for (const bool support : {false, true}) {
        SCOPED_TRACE(support ? "haptics supported" : "no haptics");
        // Without this the second pass would find the keys of the first and not count as a first
        // launch. Haptics support is set before Relaunch() because the set-up derives the
        // vibration mute from it.
        SPrefs::DeleteAll();
        haptics = support;
        DataManager* dm = Relaunch();
        ASSERT_NE(dm, nullptr);
        EXPECT_TRUE(dm->firstTimeRun);
        // The two flags answer different questions. firstTimeRun is true when the set-up ran in
        // this launch; firstRun tells whether the kgfr marker already existed, so it is false now
        // and true on the second launch.
        EXPECT_FALSE(dm->firstRun) << "the marker as it was before the set-up";
        EXPECT_TRUE(SPrefs::HasKey("kgcc"));
        EXPECT_EQ(dm->curCoins(), 0);
        EXPECT_TRUE(dm->showTutor());
        EXPECT_TRUE(dm->firstLootbox());
        EXPECT_TRUE(dm->notifyMute()) << "reminders start muted";
        EXPECT_EQ(dm->giftFree(), 1) << "a free box waits";
        EXPECT_EQ(dm->vibroMute(), !support);
        EXPECT_TRUE(SPrefs::GetBool("kgfr", false));
        EXPECT_TRUE(dm->gameWin);
        EXPECT_TRUE(dm->timeManagerReady());

        // Both values are moved away from their defaults. If the second launch ran the set-up
        // again, the coins would be back at 0 and the tutorial back on.
        dm->SetShowTutor(false);
        dm->SetCurCoins(120);
        DataManager* again = Relaunch();
        EXPECT_FALSE(again->firstTimeRun);
        EXPECT_TRUE(again->firstRun);
        EXPECT_EQ(again->curCoins(), 120);
        EXPECT_FALSE(again->showTutor());
    }
}

TEST_F(Profile, ALostCoinKeyRunsTheFirstRunSetUpAgain) {
    DataManager* dm = Launch();
    dm->SetCurCoins(900);
    dm->SetShowTutor(false);
    dm->SetFirstLootbox(false);
    // Only the coin key is removed and kgfr stays, so the missing kgcc alone decides. The set-up
    // then also overwrites the tutorial and lootbox values, which were still stored.
    SPrefs::DeleteKey("kgcc");
    dm = Relaunch();
    EXPECT_TRUE(dm->firstTimeRun);
    EXPECT_EQ(dm->curCoins(), 0);
    EXPECT_TRUE(dm->showTutor());
    EXPECT_TRUE(dm->firstLootbox());
}

TEST_F(Profile, InitAdoptsAPlacedProfileCreatesOneOtherwiseAndNoneAfterQuit) {
    // The profile exists before Init() is called, so Init() only returns it.
    auto* placed = kx::GameObject::Create("menu profile")->AddComponent<DataManager>();
    EXPECT_EQ(DataManager::Init(), placed);
    EXPECT_EQ(DataManager::instance(), placed);
    EXPECT_FALSE(SPrefs::HasKey("kgfr")) << "an adopted profile runs no start-up";

    kx::Engine::Reset();
    // The next line creates the profile, so the services have to be in place before it.
    DataManager::SetServices(Services());
    DataManager* made = DataManager::instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(DataManager::Init(), made);
    EXPECT_EQ(made->gameObject().name(), "DataManager");
    EXPECT_EQ(&made->gameObject().scene(), &kx::SceneManager::PersistentScene());
    EXPECT_EQ(ObjectsNamed("DataManager"), 1);

    // Takes effect at once, without a frame. Asking for the instance afterwards must give null
    // instead of creating a replacement.
    kx::DestroyImmediate(&made->gameObject());  // the app quits
    EXPECT_EQ(DataManager::instance(), nullptr) << "no new profile during teardown";
    EXPECT_EQ(ObjectsNamed("DataManager"), 0);
}

TEST_F(Profile, SettersRaiseTheirEventAfterTheWrite) {
    DataManager* dm = Launch();
    dm->SetCurCoins(5);  // no listener: nothing to call, nothing fails
    EXPECT_EQ(dm->curCoins(), 5);

    std::vector<std::string> seen;
    // The listener reads the value back through the profile instead of receiving it. Setting 250
    // over the stored 5 gives "coins 250" only if the write came first; an event raised too early
    // would give "coins 5".
    Listening<> coins(DataManager::OnCoinsChanged, [&] { seen.push_back("coins " + std::to_string(dm->curCoins())); });
    Listening<> sound(DataManager::OnSoundMuteChanged,
                      [&] { seen.push_back(std::string("sound ") + (dm->soundMute() ? "1" : "0")); });
    // This event carries the new state as its argument, so the listener does not read the profile.
    Listening<bool> music(DataManager::OnMusicMute,
                          [&](bool m) { seen.push_back(std::string("music ") + (m ? "1" : "0")); });
    Listening<> notify(DataManager::OnNotifyMuteChanged,
                       [&] { seen.push_back(std::string("notify ") + (dm->notifyMute() ? "1" : "0")); });

    dm->SetCurCoins(250);
    dm->SetSoundMute(true);
    dm->SetMusicMute(true);
    dm->SetMusicMute(false);
    dm->SetNotifyMute(false);
    dm->SetVibroMute(true);  // raises nothing
    dm->SetCurLevel(3);      // raises nothing
    // The whole list is compared, so an extra event from the vibration or level setter would fail
    // here, as would a changed order.
    EXPECT_EQ(seen, (std::vector<std::string>{"coins 250", "sound 1", "music 1", "music 0", "notify 0"}));
}

TEST_F(Profile, StoredValuesAreSealedAndReadBackAfterARelaunch) {
    DataManager* dm = Launch();
    dm->SetCurLevel(7);
    dm->SetCurGun(4);
    dm->SetCurSkin(2);
    dm->SetLevelCoins(31);
    dm->SetLevelStars(2);
    dm->SetCurChestStars(9);
    dm->SetStarChestCount(3);
    dm->SetFreeChestCount(6);
    // The first launch left this at 1, so reading 0 after the relaunch proves that the write was
    // kept.
    dm->SetGiftFree(0);
    dm->SetReviewLevel1Showed(true);
    dm->SetFirstTutorCompleted(true);
    // kngcl is the key of the current level, set to 7 above; its raw text must not show that
    // number.
    EXPECT_NE(SPrefs::GetRaw("kngcl"), std::optional<std::string>("7")) << "values are sealed";
    dm = Relaunch();
    EXPECT_EQ(dm->curLevel(), 7);
    EXPECT_EQ(dm->curGun(), 4);
    EXPECT_EQ(dm->curSkin(), 2);
    EXPECT_EQ(dm->levelCoins(), 31);
    EXPECT_EQ(dm->levelStars(), 2);
    EXPECT_EQ(dm->curChestStars(), 9);
    EXPECT_EQ(dm->starChestCount(), 3);
    EXPECT_EQ(dm->freeChestCount(), 6);
    EXPECT_EQ(dm->giftFree(), 0);
    EXPECT_TRUE(dm->reviewLevel1Showed());
    // Not set in this test, so it also shows that the two review flags do not share a key.
    EXPECT_FALSE(dm->reviewLevel2Showed());
    EXPECT_TRUE(dm->firstTutorCompleted());

    // The text was not sealed by SPrefs, so the level reads as 0, neither the 12 written here nor
    // the 7 stored before.
    SPrefs::SetRaw("kngcl", "12");  // a hand edit reads as the default
    EXPECT_EQ(dm->curLevel(), 0);
}

TEST_F(Profile, SkinOwnershipKeysAndTheVideoCount) {
    DataManager* dm = Launch();
    // The key is the prefix, the gun index and the skin index joined by underscores; (3, 1) and
    // (1, 3) are therefore separate entries.
    EXPECT_EQ(DataManager::GunSkinKey(3, 1), "kngag_3_1");
    EXPECT_EQ(DataManager::GunSkinKey(12, 0), "kngag_12_0");
    EXPECT_EQ(dm->GetGunSkin(3, 1), 0);
    dm->SetGunSkin(3, 1, -2);
    EXPECT_TRUE(dm->DMHasKey("kngag_3_1"));
    EXPECT_EQ(dm->GetGunSkin(3, 1), -2) << "locked, two videos watched";
    EXPECT_EQ(dm->GetGunSkin(1, 3), 0) << "the indexes are not interchangeable";
}

TEST_F(Profile, SkinBadgesAreAnUnsealedListAndClearingItLeavesNoEmptyEntry) {
    DataManager* dm = Launch();
    EXPECT_TRUE(dm->gunsSkinsNotifs().empty());
    dm->SetGunsSkinsNotifs({"3-1", "0-5"});
    // The raw value is readable here, unlike the sealed level: the entries are joined by
    // semicolons.
    EXPECT_EQ(SPrefs::GetRaw("kngagsn"), std::optional<std::string>("3-1;0-5"));
    EXPECT_EQ(dm->gunsSkinsNotifs(), (std::vector<std::string>{"3-1", "0-5"}));
    // An empty list joins to an empty text, and splitting that plainly would give one empty entry.
    // The getter has to return no entries at all.
    dm->SetGunsSkinsNotifs({});
    EXPECT_TRUE(dm->gunsSkinsNotifs().empty());
}

TEST_F(Profile, TermsReadAcceptedOnceTheKeyExistsAndOnlyTrueIsWritten) {
    DataManager* dm = Launch();
    EXPECT_FALSE(dm->TermsAndPrivacyAccepted());
    // The value cannot be a sealed one, yet it reads as accepted: the getter goes by the key's
    // existence and not by its content.
    SPrefs::SetRaw("ktapa", "anything");
    EXPECT_TRUE(dm->TermsAndPrivacyAccepted());
    // Because existence means acceptance, a stored false would count as a yes. Setting false
    // therefore has to leave no key, even when one was there before.
    dm->SetTermsAndPrivacyAccepted(false);
    EXPECT_FALSE(dm->TermsAndPrivacyAccepted()) << "a refusal must not read as acceptance";
    dm->SetTermsAndPrivacyAccepted(true);
    // This comparison relies on encrypt giving the same output each time for the same text.
    EXPECT_EQ(SPrefs::GetRaw("ktapa"), SPrefs::encrypt("True"));
}

TEST_F(Profile, ARewardedVideoMutesTheMusicAndThenRestoresTheStoredMute) {
    for (const bool muted : {false, true}) {
        SCOPED_TRACE(muted ? "music muted" : "music on");
        // Replacing the profile in each pass also removes the old one's listeners; a leftover one
        // would raise the music event a second time.
        DataManager* dm = Relaunch();
        // Done before the listener exists, so this setter's own event is not recorded.
        dm->SetMusicMute(muted);
        std::vector<bool> raised;
        std::vector<bool> showingWhenRaised;
        Listening<bool> music(DataManager::OnMusicMute, [&](bool m) {
            raised.push_back(m);
            showingWhenRaised.push_back(dm->IsVideoShowing);
        });
        CV::AdsManager::OnAdVideoStarted.Raise();
        EXPECT_TRUE(dm->IsVideoShowing);
        CV::AdsManager::OnAdVideoFinished.Raise();
        EXPECT_FALSE(dm->IsVideoShowing);
        // With the music on, the events are true, then false; with it muted, true and true. The
        // second is the stored mute, which the video must not overwrite.
        EXPECT_EQ(raised, (std::vector<bool>{true, muted}));
        // Started mutes before the flag is set; Finished clears it before restoring.
        EXPECT_EQ(showingWhenRaised, (std::vector<bool>{false, false}));
    }
    // A destroyed profile leaves no listener behind (the sanitizer would see a stale one run).
    const int started = CV::AdsManager::OnAdVideoStarted.ListenerCount();
    kx::Engine::Reset();
    // One less, not zero: the profile holds one listener on this event, and listeners of others do
    // not matter.
    EXPECT_EQ(CV::AdsManager::OnAdVideoStarted.ListenerCount(), started - 1);
    CV::AdsManager::OnAdVideoStarted.Raise();
    CV::AdsManager::OnAdVideoFinished.Raise();
}

TEST_F(Profile, ReviewPageNetworkAndTheSilentHooks) {
    // The remote values have to be in place before the launch. The address is opened exactly as
    // given, with its query part.
    UseRemote(R"({"tm.UseServerTime": 0, "RateUsUrlA": "https://store.example/kestrix?ref=menu"})");
    DataManager* dm = Launch();
    dm->MakeReview();
    EXPECT_EQ(browser.opened, (std::vector<std::string>{"https://store.example/kestrix?ref=menu"}));
    EXPECT_FALSE(dm->MakeNativeReview());
    EXPECT_TRUE(dm->IsInternetAvailable());
    // The answer changes without a relaunch, so reachability is looked up at the call and not kept
    // from the start.
    network.SetReachable(false);
    EXPECT_FALSE(dm->IsInternetAvailable());
    // Starts after the review calls, so it covers only the hooks below. They must stay silent and
    // accept a null image.
    kx::LogCapture log;
    dm->LogEvent("GameOver_PATRONS");
    dm->LogEventWithParams("ContinueComplete_", "COINS");
    dm->ShareWithImage(nullptr);
    dm->ShareWithScreen();
    dm->UpdateBestScore(40);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(Profile, CleaningErasesTheProfileAndTheProtectedValues) {
    DataManager* dm = Launch();
    dm->SetCurCoins(777);
    dm->SetGunSkin(2, 2, 1);
    // Writes a time stamp to the protected store, where it appears below as lumo.tm.ktsknglft.
    CV::TimeManager::Instance()->ResetTimeStampForKey("knglft", 0);
    // Written by hand so that their absence after the cleaning proves something.
    store->SetInt("PlayServiceChecked", 1);
    store->SetInt("ConsentSet", 1);
    // Checks that the key exists beforehand; otherwise its absence later would prove nothing.
    ASSERT_TRUE(store->Has("lumo.tm.kdt"));
    dm->DataManagerClean();
    for (const char* key : {"kgcc", "kngag_2_2", "kgfr"}) EXPECT_FALSE(SPrefs::HasKey(key)) << key;
    for (const char* key :
         {"lumo.tm.ktsknglft", "lumo.tm.ktskngclt", "lumo.tm.kdt", "PlayServiceChecked", "ConsentSet"})
        EXPECT_FALSE(store->Has(key)) << key;
    // With kgcc erased, the next launch has to run the first-run set-up. This would fail if the
    // cleaning wrote a default coin value back.
    EXPECT_TRUE(Relaunch()->firstTimeRun);
}

}  // namespace

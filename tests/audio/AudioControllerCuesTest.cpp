// The sound cues: which clip each plays, on which source and at which pitch; muting; the coin run.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "AudioControllerFixture.h"
#include "audio/synth/SoundBank.h"

namespace {

using audio_test::AudioControllerTest;

// The way decides what is checked: Normal wants pitch 1, Pitched a random pitch near 1, and Coin
// has a source of its own whose pitch climbs with a run of coins.
enum class Way { Normal, Pitched, Coin };

// One row of the table. The call text names the row in a failure message, and the lambdas capture
// nothing, so they fit a plain function pointer.
struct Cue {
    const char* call;
    void (*play)(AudioController&);
    const char* clip;
    Way way;
};

// Guns are numbered from 0 in the call but from 1 in the clip name, so PlayShoot(15) plays
// shot_g16. Stars use the same number in both.
const Cue kCues[] = {
    {"PlayButton()", [](AudioController& a) { a.PlayButton(); }, "btn_click", Way::Normal},
    {"PlaySlider()", [](AudioController& a) { a.PlaySlider(); }, "slider", Way::Normal},
    {"PlayPlayBtn()", [](AudioController& a) { a.PlayPlayBtn(); }, "play_btn", Way::Normal},
    {"PlayPopUpUp()", [](AudioController& a) { a.PlayPopUpUp(); }, "popup_up", Way::Normal},
    {"PlayPopUpDown()", [](AudioController& a) { a.PlayPopUpDown(); }, "popup_down", Way::Normal},
    {"PlayBestScore()", [](AudioController& a) { a.PlayBestScore(); }, "best_score", Way::Normal},
    {"PlayDefeat()", [](AudioController& a) { a.PlayDefeat(); }, "defeat", Way::Normal},
    {"PlayAlertCount()", [](AudioController& a) { a.PlayAlertCount(); }, "alert_count", Way::Normal},
    {"PlayLvlWin()", [](AudioController& a) { a.PlayLvlWin(); }, "lvl_win", Way::Normal},
    {"PlayLvlDefeat()", [](AudioController& a) { a.PlayLvlDefeat(); }, "lvl_defeat", Way::Normal},
    {"PlayGameOver()", [](AudioController& a) { a.PlayGameOver(); }, "game_over", Way::Normal},
    {"PlayBuyBtn()", [](AudioController& a) { a.PlayBuyBtn(); }, "buy", Way::Normal},
    {"PlayChestOpen()", [](AudioController& a) { a.PlayChestOpen(); }, "chest_open", Way::Normal},
    {"PlayStarDrop()", [](AudioController& a) { a.PlayStarDrop(); }, "star_drop", Way::Normal},
    {"PlayPickUPStar(1)", [](AudioController& a) { a.PlayPickUPStar(1); }, "star_1", Way::Normal},
    {"PlayPickUPStar(2)", [](AudioController& a) { a.PlayPickUPStar(2); }, "star_2", Way::Normal},
    {"PlayPickUPStar(3)", [](AudioController& a) { a.PlayPickUPStar(3); }, "star_3", Way::Normal},
    {"PlayPickUPBullets()", [](AudioController& a) { a.PlayPickUPBullets(); }, "bullets", Way::Normal},
    {"PlayContact()", [](AudioController& a) { a.PlayContact(); }, "contact", Way::Pitched},
    {"PlayShoot(0)", [](AudioController& a) { a.PlayShoot(0); }, "shot_g1", Way::Pitched},
    {"PlayShoot(3)", [](AudioController& a) { a.PlayShoot(3); }, "shot_g4", Way::Pitched},
    {"PlayShoot(15)", [](AudioController& a) { a.PlayShoot(15); }, "shot_g16", Way::Pitched},
    {"PlayEmpty()", [](AudioController& a) { a.PlayEmpty(); }, "empty_click", Way::Pitched},
    {"PlayPickUPCoin()", [](AudioController& a) { a.PlayPickUPCoin(); }, "coin", Way::Coin},
};

// A pitch of the pitched way is a whole number of hundredths; returns it, or -1.
int Hundredths(float pitch) {
    // Float arithmetic seldom gives exact hundredths, so a small distance from the whole number is
    // allowed: 0.97 gives 97, while 1.005 lands near 100.5 and gives -1.
    const float h = pitch * 100.0f;
    return std::fabs(h - std::round(h)) < 1e-3f ? static_cast<int>(std::lround(h)) : -1;
}

// The bank is built once and shared by the whole suite. It is static because gtest makes a new
// fixture object for each test.
class AudioControllerBankTest : public AudioControllerTest {
protected:
    static void SetUpTestSuite() {
        bank = new SoundBank();
        bank->Build();  // themes in the background, as the game does
    }
    static void TearDownTestSuite() {
        delete bank;
        bank = nullptr;
    }
    static SoundBank* bank;
};
SoundBank* AudioControllerBankTest::bank = nullptr;

TEST_F(AudioControllerBankTest, EveryCuePlaysItsRecipeOnceOnTheSourceOfItsWay) {
    ac = AudioController::Create();
    ASSERT_TRUE(ac->LoadClips(*bank));
    Frames(1);
    for (const Cue& cue : kCues) {
        SCOPED_TRACE(cue.call);
        // Old events are dropped before each cue, so the single start expected below can only come
        // from this row.
        backend->ClearEvents();
        cue.play(*ac);
        // Null asks for the starts of all sources, so a cue that also sounded on a second source
        // would fail the count.
        const auto starts = StartsOf(nullptr);
        ASSERT_EQ(starts.size(), 1u);
        const auto& s = starts[0];
        EXPECT_EQ(s.clip, cue.clip);
        EXPECT_TRUE(s.oneShot);
        switch (cue.way) {
            case Way::Normal:
                EXPECT_EQ(s.sourceId, ac->soundSourceNormal->instanceId());
                EXPECT_FLOAT_EQ(s.pitch, 1.0f) << "no pitch left over from a pitched cue";
                EXPECT_FLOAT_EQ(s.gain, 1.0f);
                break;
            case Way::Pitched: {
                EXPECT_EQ(s.sourceId, ac->soundSourcePitched->instanceId());
                const int h = Hundredths(s.pitch);
                // Both ends are included, which allows twenty different pitches from 0.90 to 1.09.
                EXPECT_TRUE(h >= 90 && h <= 109) << s.pitch;
                EXPECT_FLOAT_EQ(s.gain, 1.0f);
                break;
            }
            // Only the source is checked here, since the pitch depends on the coins before it and
            // has its own test.
            case Way::Coin:
                EXPECT_EQ(s.sourceId, ac->soundSourceCoin->instanceId());
                break;
        }
    }
}

// The bank is never built, so it has no clips to give. Both names must be in the log, which shows
// that loading goes on past the first missing clip and reports the others too. The cues are then
// played with no clips and must do nothing.
TEST_F(AudioControllerTest, ABankWithoutTheClipsIsReportedAndItsCuesStaySilent) {
    SoundBank unbuilt;
    ac = AudioController::Create();
    kx::LogCapture log;
    EXPECT_FALSE(ac->LoadClips(unbuilt));
    EXPECT_TRUE(log.Contains("btn_click"));
    EXPECT_TRUE(log.Contains("shot_g16"));
    Frames(1);
    for (const Cue& cue : kCues) cue.play(*ac);
    EXPECT_TRUE(StartsOf(nullptr).empty());
}

TEST_F(AudioControllerTest, PitchedCuesSpreadOverEveryHundredthFrom090To109) {
    Make();
    std::set<int> seen;
    // With twenty equally likely pitches, the chance that 400 draws miss any of them is about 20
    // times 0.95 to the power 400, or a few in a hundred million.
    for (int i = 0; i < 400; ++i) {
        backend->ClearEvents();
        ac->PlayContact();
        const auto starts = StartsOf(ac->soundSourcePitched);
        ASSERT_EQ(starts.size(), 1u);
        const int h = Hundredths(starts[0].pitch);
        ASSERT_NE(h, -1) << starts[0].pitch;
        seen.insert(h);
    }
    std::set<int> every;
    for (int h = 90; h <= 109; ++h) every.insert(h);
    // Comparing whole sets catches a stray value such as 110 as well as a missing one.
    EXPECT_EQ(seen, every);
}

TEST_F(AudioControllerTest, CuesWithoutAClipForTheirNumberPlayNothing) {
    Make();
    // One star clip is given so that a wrong number taken for star 1 would be heard.
    ac->pickUPStarClip_1 = audio_test::Clip("star_1", 0.2);
    // 16 is one past the last gun, as the guns run from 0 to 15.
    for (int index : {16, -1, 1000}) ac->PlayShoot(index);
    for (int i : {0, 4, -1}) ac->PlayPickUPStar(i);
    EXPECT_TRUE(StartsOf(nullptr).empty());
}

TEST_F(AudioControllerTest, OverlappingCuesMix) {
    Make();
    ac->PlayButton();
    // The button clip lasts 0.5 s, so the first one is still sounding when the second starts, and
    // both must be counted.
    Seconds(0.1f);
    ac->PlayButton();
    EXPECT_EQ(ac->soundSourceNormal->oneShotCount(), 2);
}

TEST_F(AudioControllerTest, WithSoundMutedNoCuePlaysAndTheCoinPitchDoesNotRise) {
    profile->SetSoundMute(true);
    Make();
    // The coins are 0.2 s apart, close enough to raise the pitch if sound were on. A muted coin
    // must not count towards the run, so the first one heard later plays at 1.0.
    for (int i = 0; i < 3; ++i) {
        ac->PlayPickUPCoin();
        ac->PlayButton();
        ac->PlayContact();
        ac->PlayEmpty();
        ac->PlayShoot(2);
        Seconds(0.2f);
    }
    EXPECT_TRUE(StartsOf(nullptr).empty());
    EXPECT_FLOAT_EQ(ac->coinPitchFloat(), 1.0f);

    profile->SetSoundMute(false);
    ac->PlayPickUPCoin();
    const auto coin = StartsOf(ac->soundSourceCoin);
    ASSERT_EQ(coin.size(), 1u);
    EXPECT_FLOAT_EQ(coin[0].pitch, 1.0f);
}

TEST_F(AudioControllerTest, MutingCutsTheCuesInProgressButNotTheCoin) {
    Make();
    ac->PlayButton();
    ac->PlayContact();
    ac->PlayPickUPCoin();
    // Shorter than any of the three clips, the coin's 0.2 s included, so all of them are still
    // playing when the mute arrives.
    Seconds(0.05f);
    profile->SetSoundMute(true);
    // No frame is stepped after the switch, so the mute must cut the sources at once. The coin is
    // left to play out.
    EXPECT_EQ(ac->soundSourceNormal->oneShotCount(), 0);
    EXPECT_EQ(ac->soundSourcePitched->oneShotCount(), 0);
    EXPECT_EQ(ac->soundSourceCoin->oneShotCount(), 1);

    profile->SetSoundMute(false);
    ac->PlayButton();
    EXPECT_EQ(ac->soundSourceNormal->oneShotCount(), 1) << "unmuted, the next cue plays";
}

TEST_F(AudioControllerTest, CoinsLessThanASecondApartRiseInPitchAndAPauseResetsTheRun) {
    Make();
    for (int i = 0; i < 5; ++i) {
        ac->PlayPickUPCoin();
        Seconds(0.3f);
    }
    Seconds(0.9f);  // 1.2 s after the fifth coin
    ac->PlayPickUPCoin();
    Seconds(0.9f);  // just inside the second: the run goes on
    ac->PlayPickUPCoin();

    std::vector<float> pitches;
    for (const auto& s : StartsOf(ac->soundSourceCoin)) pitches.push_back(s.pitch);
    // Five coins 0.3 s apart climb by 0.01 each to 1.04. The sixth comes 1.2 s after the fifth and
    // starts again at 1.00, and the seventh, 0.9 s later, continues at 1.01.
    const std::vector<float> expected = {1.00f, 1.01f, 1.02f, 1.03f, 1.04f, 1.00f, 1.01f};
    ASSERT_EQ(pitches.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(pitches[i], expected[i], 1e-4f) << "coin " << i;
}

}  // namespace

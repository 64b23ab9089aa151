// The music: theme changes with their fades, the run theme's resume point, muting and the ramps.
#include <gtest/gtest.h>

#include <vector>

#include "AudioControllerFixture.h"

namespace {

using audio_test::AudioControllerTest;

// Drives the controller's music in stepped time: a case asks for a theme or a volume ramp, lets
// Seconds or Frames pass, then reads clip, position and volume from musicSource and the play
// starts from the null backend's log. A theme change takes a second, half fading out and half
// fading in, so a wait of 1.1 s sees it finished. The log keeps growing, so cases clear it before
// the step whose starts they count. The run theme's position travels through the profile's
// gameMusicSeconds, which StoreMusicTime writes and a change to that theme reads.
class Music : public AudioControllerTest {
protected:
    // A controller that has started and settled (its start-up ramp is over).
    void MakeSettled() {
        Make();
        Seconds(1.1f);
    }
    float volume() const { return ac->musicSource->volume(); }
    std::vector<kx::NullBackend::Event> MusicStarts() const { return StartsOf(ac->musicSource); }
};

TEST_F(Music, AThemeChangeFadesOutSwapsTheClipAndFadesBackIn) {
    MakeSettled();
    ac->MusicToGame();
    Seconds(1.1f);
    ASSERT_EQ(ac->musicSource->clip(), ac->gameTheme);
    ASSERT_FLOAT_EQ(volume(), 1.0f);
    backend->ClearEvents();

    ac->MusicToMain();
    // A quarter second is half of the 0.5 s fade-out, so the volume is near 0.5 and the swap has
    // not happened yet.
    Seconds(0.25f);
    EXPECT_NEAR(volume(), 0.5f, 0.04f) << "half way out";
    EXPECT_EQ(ac->musicSource->clip(), ac->gameTheme);
    EXPECT_TRUE(MusicStarts().empty());

    // Now 0.55 s in: the swap came at 0.5 s, and the 0.05 s since then is a tenth of the fade-in,
    // hence a volume near 0.1.
    Seconds(0.3f);
    EXPECT_EQ(ac->musicSource->clip(), ac->mainTheme);
    const auto starts = MusicStarts();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].clip, "theme_menu");
    EXPECT_DOUBLE_EQ(starts[0].offset, 0.0) << "the menu theme always starts from its beginning";
    EXPECT_TRUE(starts[0].loop);
    EXPECT_NEAR(volume(), 0.1f, 0.04f) << "fading in";

    Seconds(0.5f);
    EXPECT_FLOAT_EQ(volume(), 1.0f);
}

TEST_F(Music, TheRunThemeResumesWhereTheLastRunLeftItAndTheMenuThemeStartsFromZero) {
    MakeSettled();
    ac->MusicToGame();
    Seconds(0.6f);
    Frames(160, 0.25f);  // 40 s into the run
    ac->StoreMusicTime();
    // The run theme came in at 0.5 s, so it played 0.1 s of the first wait; 160 frames of 0.25 s
    // add 40 s, which gives 40.1.
    const float left = profile->gameMusicSeconds;
    EXPECT_NEAR(left, 40.1f, 0.05f);

    backend->ClearEvents();
    ac->MusicToMain();
    Seconds(1.1f);
    auto starts = MusicStarts();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].clip, "theme_menu");
    EXPECT_DOUBLE_EQ(starts[0].offset, 0.0);
    ac->StoreMusicTime();
    EXPECT_FLOAT_EQ(profile->gameMusicSeconds, left) << "the menu theme's position is not the run's";

    backend->ClearEvents();
    ac->MusicToGame();
    Seconds(1.1f);
    starts = MusicStarts();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].clip, "theme_run");
    EXPECT_NEAR(starts[0].offset, left, 1e-3);

    // A restart: the run theme follows itself and still resumes, not from 0.
    Seconds(2.0f);
    // The next start must be at this stored value, not at the point the clip reaches while it
    // fades out.
    ac->StoreMusicTime();
    const float again = profile->gameMusicSeconds;
    backend->ClearEvents();
    ac->MusicToGame();
    Seconds(1.1f);
    starts = MusicStarts();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_NEAR(starts[0].offset, again, 1e-3);
}

TEST_F(Music, MutedMusicGetsItsClipAndPositionButPlaysUntilUnmutedThenRampsUpOverASecond) {
    profile->SetMusicMute(true);
    Make();
    // Set before the change is asked for, because the change takes its start position from the
    // profile.
    profile->gameMusicSeconds = 40.0f;
    ac->MusicToGame();
    Seconds(1.1f);
    EXPECT_EQ(ac->musicSource->clip(), ac->gameTheme);
    EXPECT_NEAR(ac->musicSource->time(), 40.0f, 1e-3f);
    EXPECT_FALSE(ac->musicSource->isPlaying());
    EXPECT_TRUE(MusicStarts().empty());

    // Unmuting starts the clip within the call, so the start is in the log and the volume is 0
    // before a frame has passed.
    profile->SetMusicMute(false);
    const auto starts = MusicStarts();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_NEAR(starts[0].offset, 40.0, 1e-3);
    EXPECT_FLOAT_EQ(volume(), 0.0f);
    Seconds(0.5f);
    EXPECT_NEAR(volume(), 0.5f, 0.03f);
    Seconds(0.55f);
    EXPECT_FLOAT_EQ(volume(), 1.0f);
}

TEST_F(Music, MutingPausesAndUnmutingResumesWhileARepeatedUnmuteDoesNotRestart) {
    MakeSettled();
    ac->MusicToGame();
    Seconds(3.0f);
    profile->SetMusicMute(true);  // say a rewarded video starts
    EXPECT_FALSE(ac->musicSource->isPlaying());
    const float held = ac->musicSource->time();
    Seconds(2.0f);
    EXPECT_FLOAT_EQ(ac->musicSource->time(), held);

    backend->ClearEvents();
    profile->SetMusicMute(false);
    auto starts = MusicStarts();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_NEAR(starts[0].offset, held, 1e-3);

    Seconds(1.0f);
    backend->ClearEvents();
    // No frame runs between this call and the checks, so a restart would show as a log entry, and
    // the position must be just one second past the held one.
    profile->SetMusicMute(false);  // unmuted again, with the music on
    EXPECT_TRUE(MusicStarts().empty());
    EXPECT_NEAR(ac->musicSource->time(), held + 1.0f, 0.02f);
}

TEST_F(Music, OverlappingChangesAndRampsSettleAtFullVolumeOnTheNewestTheme) {
    Make();
    ac->MusicToMain();  // the menu starts in the controller's first frame, during its start-up ramp
    Seconds(1.2f);
    EXPECT_EQ(ac->musicSource->clip(), ac->mainTheme);
    EXPECT_FLOAT_EQ(volume(), 1.0f);

    ac->MusicToGame();
    Seconds(0.25f);
    // At 0.25 s the first change is still fading out and has not swapped clips. The second must
    // replace it, or the run theme could still arrive afterwards.
    ac->MusicToMain();  // before the first change is over
    Seconds(1.5f);
    EXPECT_EQ(ac->musicSource->clip(), ac->mainTheme);
    EXPECT_TRUE(ac->musicSource->isPlaying());
    EXPECT_FLOAT_EQ(volume(), 1.0f);

    profile->SetMusicMute(true);
    ac->MusicToGame();
    Seconds(0.25f);
    // The unmute ramp and the change's own fade now both want the volume; neither may leave it
    // part way.
    profile->SetMusicMute(false);  // during the change
    Seconds(1.5f);
    EXPECT_EQ(ac->musicSource->clip(), ac->gameTheme);
    EXPECT_TRUE(ac->musicSource->isPlaying());
    EXPECT_FLOAT_EQ(volume(), 1.0f);
}

TEST_F(Music, AVolumeRampStartsAtItsOwnStartAndAThemeChangeKeepsItsLevel) {
    MakeSettled();
    ac->MusicToMain();
    Seconds(1.1f);
    ac->MusicVolumeTo(0.8f, 0.2f, 1.0f);
    EXPECT_FLOAT_EQ(volume(), 0.8f) << "no dip to silence first";
    // Half of the way from 0.8 to 0.2 is 0.8 - 0.5 * 0.6 = 0.5.
    Seconds(0.5f);
    EXPECT_NEAR(volume(), 0.5f, 0.02f);
    Seconds(0.55f);
    EXPECT_FLOAT_EQ(volume(), 0.2f);

    // The fade-in has to climb back to the 0.2 the ramp left, not to full volume.
    ac->MusicToGame();
    Seconds(1.1f);
    EXPECT_FLOAT_EQ(volume(), 0.2f);

    ac->MusicVolumeTo(0.3f, 0.9f, 0.0f);
    EXPECT_FLOAT_EQ(volume(), 0.9f) << "no length: at once";
}

}  // namespace

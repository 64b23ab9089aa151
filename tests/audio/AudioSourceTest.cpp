// AudioSource behaviour, observed through the null backend's voices and play log.
#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Logger.h"
#include "engine/core/Time.h"

using audio_test::AudioTest;
using audio_test::Clip;
using Kind = kx::NullBackend::EventKind;

namespace {

// Exercises one AudioSource at a time on the null backend and checks it from two sides: the
// source's own state, and the backend's live voices and log of starts. Time moves only through
// Frames, at 60 frames to the second, so expected positions can be worked out from frame count and
// pitch. A source has one main clip, which can pause, seek and loop, and a set of one-shots that
// play over it. The game object owns the source, so tests hold a plain pointer.
kx::AudioSource* NewSource() { return kx::GameObject::Create("speaker")->AddComponent<kx::AudioSource>(); }

}  // namespace

TEST_F(AudioTest, PlayRecordsClipVolumeAndPitchAndAdvancesAtPitchOnRealTime) {
    auto* s = NewSource();
    s->SetClip(Clip("music", 10));
    s->SetVolume(0.5f);
    s->SetPitch(1.09f);
    kx::Time::timeScale = 0;  // a paused game still plays its sound
    s->Play();
    Frames(60);  // one real second
    const auto starts = backend->Starts(s->instanceId());
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].clip, "music");
    EXPECT_FLOAT_EQ(starts[0].gain, 0.5f);
    EXPECT_FLOAT_EQ(starts[0].pitch, 1.09f);
    // One second at pitch 1.09 moves the position 1.09 s; the 30 frames after the pause add half
    // of that, 0.545 s.
    EXPECT_NEAR(s->time(), 1.09f, 1e-3f);
    EXPECT_TRUE(s->isPlaying());

    s->Pause();
    Frames(30);
    EXPECT_NEAR(s->time(), 1.09f, 1e-3f) << "pause holds the position";
    EXPECT_FALSE(s->isPlaying());
    s->UnPause();
    Frames(30);
    EXPECT_NEAR(s->time(), 1.09f + 0.545f, 1e-3f);
}

TEST_F(AudioTest, TimeSetWhileStoppedIsWherePlayStarts) {
    auto* s = NewSource();
    s->SetClip(Clip("theme", 60));
    s->SetTime(40);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 40.0f);
    s->Play();
    ASSERT_EQ(backend->Starts().size(), 1u);
    EXPECT_DOUBLE_EQ(backend->Starts()[0].offset, 40.0);
    Frames(60);
    EXPECT_NEAR(s->time(), 41.0f, 1e-3f);

    // Paused then played again (unmuting music): from the held position, not from 0.
    s->Pause();
    s->Play();
    // The log still holds the first start at 40, so the newest entry is the one to read.
    EXPECT_NEAR(backend->Starts().back().offset, 41.0, 1e-3);
    // Setting time while paused moves the held position.
    s->Pause();
    s->SetTime(5);
    s->UnPause();
    EXPECT_NEAR(s->time(), 5.0f, 1e-3f);
    // Stop rewinds; time past the clip clamps to its length.
    s->Stop();
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
    s->SetTime(500);
    EXPECT_FLOAT_EQ(s->time(), 60.0f);
}

TEST_F(AudioTest, LoopWrapsAndAClipThatDoesNotLoopEnds) {
    auto* looped = NewSource();
    looped->SetClip(Clip("loop", 1));
    looped->SetLoop(true);
    looped->Play();
    auto* once = NewSource();
    once->SetClip(Clip("once", 1));
    once->Play();
    Frames(90);  // 1.5 s
    EXPECT_TRUE(looped->isPlaying());
    // After 1.5 s a looping clip of 1 s is at 1.5 - 1 = 0.5, while the other one has ended and
    // gone back to 0.
    EXPECT_NEAR(looped->time(), 0.5f, 1e-3f);
    EXPECT_FALSE(once->isPlaying());
    EXPECT_FLOAT_EQ(once->time(), 0.0f);
    // Play while playing restarts from the top.
    looped->Play();
    EXPECT_FLOAT_EQ(looped->time(), 0.0f);
}

TEST_F(AudioTest, OneShotsMixOverThePlayingClipAndEachOther) {
    auto* s = NewSource();
    s->SetClip(Clip("music", 10));
    s->SetVolume(0.8f);
    s->SetPitch(0.9f);
    s->Play();
    auto shot = Clip("shot", 0.5);
    s->PlayOneShot(shot, 0.5f);
    // Six frames are 0.1 s, so the first 0.5 s shot is still sounding when the second starts and
    // both count.
    Frames(6);
    s->PlayOneShot(shot);
    EXPECT_EQ(s->oneShotCount(), 2);
    EXPECT_TRUE(s->isPlaying());

    const auto voices = backend->Voices();
    // One voice for the main clip and one for each shot. The loop below tells them apart by the
    // oneShot flag and so does not depend on their order.
    ASSERT_EQ(voices.size(), 3u);
    int shots = 0;
    for (const auto& v : voices) {
        EXPECT_FLOAT_EQ(v.pitch, 0.9f) << v.clip;
        if (!v.oneShot) continue;
        ++shots;
        EXPECT_EQ(v.clip, "shot");
    }
    EXPECT_EQ(shots, 2);
    const auto starts = backend->Starts();
    // Starts are logged in call order, so entry 0 is the music. Entry 1 is 0.8 * 0.5 = 0.4, and
    // entry 2 uses the default scale of 1, giving 0.8.
    EXPECT_FLOAT_EQ(starts[1].gain, 0.4f) << "source volume times the one-shot's scale";
    EXPECT_FLOAT_EQ(starts[2].gain, 0.8f);

    // A pitch change reaches the one-shots in flight; they end on their own, the music goes on.
    s->SetPitch(1.0f);
    for (const auto& v : backend->Voices()) EXPECT_FLOAT_EQ(v.pitch, 1.0f);
    Frames(60);
    EXPECT_EQ(s->oneShotCount(), 0);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioTest, PauseEndsOneShotsButTheNextOneShotPlays) {
    auto* s = NewSource();
    auto cue = Clip("cue", 1);
    s->PlayOneShot(cue);
    s->Pause();
    EXPECT_EQ(s->oneShotCount(), 0);
    // The source is still paused here. Pausing ends the shots in flight but does not block new
    // ones, so the log shows two starts and one live shot.
    s->PlayOneShot(cue);
    EXPECT_EQ(s->oneShotCount(), 1);
    EXPECT_EQ(backend->Starts().size(), 2u);
}

TEST_F(AudioTest, ManyOneShotsEndTheOldestInsteadOfFailing) {
    auto* s = NewSource();
    auto cue = Clip("cue", 5);
    // No frame runs and each cue lasts 5 s, so none can end by itself; the three extra calls must
    // each push out an older shot.
    for (int i = 0; i < kx::AudioSource::kMaxOneShots + 3; ++i) s->PlayOneShot(cue);
    EXPECT_EQ(s->oneShotCount(), kx::AudioSource::kMaxOneShots);
    EXPECT_LE(static_cast<int>(backend->Voices().size()), kx::AudioBackend::kMaxVoices);
}

TEST_F(AudioTest, ChangingTheClipStopsAndDisablingStopsEverything) {
    auto* s = NewSource();
    s->SetClip(Clip("a", 10));
    s->Play();
    // Half a second of play gives a position other than 0, so the check below proves that the new
    // clip rewinds it.
    Frames(30);
    s->SetClip(Clip("b", 10));
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
    EXPECT_TRUE(backend->Voices().empty());

    s->Play();
    s->PlayOneShot(Clip("c", 1));
    // Both kinds of voice are live at this point, the main clip and a one-shot, and deactivating
    // the object must end both.
    s->gameObject().SetActive(false);
    EXPECT_TRUE(backend->Voices().empty());
}

TEST_F(AudioTest, ADeferredClipStartsWhenItsSamplesArrive) {
    std::string error;
    // Two channels at 1000 Hz with 2000 frames: 2 s long, and Fill needs 2000 * 2 = 4000
    // interleaved values.
    auto theme = kx::AudioClip::CreateDeferred("theme", 2, 1000, 2000, error);
    ASSERT_TRUE(theme) << error;
    auto* s = NewSource();
    s->SetClip(theme);
    s->SetTime(0.5f);
    s->Play();
    s->PlayOneShot(theme);  // dropped: nothing to play yet
    Frames(10);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_TRUE(backend->Voices().empty());
    EXPECT_FLOAT_EQ(s->time(), 0.5f) << "the position waits with the clip";

    ASSERT_TRUE(theme->Fill(std::vector<float>(4000, 0.1f), error)) << error;
    EXPECT_FALSE(theme->Fill(std::vector<float>(4000, 0.1f), error)) << "a clip is filled once";
    Frames(1);
    // One start, not two: the play request waited for the samples, while the one-shot asked for
    // earlier was dropped and does not come back.
    ASSERT_EQ(backend->Starts().size(), 1u);
    EXPECT_NEAR(backend->Starts()[0].offset, 0.5, 1e-9);
}

TEST_F(AudioTest, AnOnDemandClipIsMadeOnceWhenFirstPlayedOrAskedAbout) {
    int made = 0;
    auto make = [&made] {
        ++made;
        std::string error;
        return kx::AudioClip::Create("made", 2, 1000, std::vector<float>(600, 0.2f), error);
    };
    auto cue = kx::AudioClip::CreateOnDemand("cue", make);
    auto* s = NewSource();
    EXPECT_EQ(made, 0) << "nothing is made before anyone asks";
    s->PlayOneShot(cue);
    EXPECT_EQ(made, 1);
    Frames(1);
    ASSERT_EQ(backend->Starts().size(), 1u) << "the first play sounds";
    EXPECT_EQ(backend->Starts()[0].clip, "cue");
    EXPECT_EQ(cue->channels(), 2);
    // 600 values over 2 channels are 300 frames, or 0.3 s at 1000 Hz, so frame 299 is the last
    // one. The clip keeps the name it was declared with, not the name of the clip its maker
    // returned.
    EXPECT_EQ(cue->samples(), 300);
    EXPECT_FLOAT_EQ(cue->length(), 0.3f);
    EXPECT_FLOAT_EQ(cue->Sample(299, 1), 0.2f);
    EXPECT_EQ(made, 1) << "made once";

    auto failed = kx::AudioClip::CreateOnDemand("failed", [] { return std::shared_ptr<kx::AudioClip>(); });
    // A maker that returns null settles the clip as failed. If that were not recorded, this wait
    // would hang.
    failed->WaitUntilReady();  // returns: nothing more will arrive
    EXPECT_FALSE(failed->isReady());
    s->PlayOneShot(failed);
    Frames(1);
    EXPECT_EQ(backend->Starts().size(), 1u) << "a clip that could not be made stays silent";
}

TEST_F(AudioTest, AOneShotKeepsItsClipAliveUntilItEnds) {
    auto* s = NewSource();
    {
        auto clip = Clip("gone", 10);
        s->PlayOneShot(clip);
        s->SetClip(clip);
        s->Play();
        // Stops the main voice and drops the source's reference. The local one goes at the end of
        // the block, so only the one-shot still holds the clip.
        s->SetClip(nullptr);
    }
    // The one-shot keeps its clip alive until it ends; the stopped main clip is released.
    EXPECT_EQ(backend->Voices().size(), 1u);
    s->Stop();
    EXPECT_TRUE(backend->Voices().empty());
}

// Uses no fixture, because AudioTest starts the audio system itself under its own log capture, and
// this case must see that start's single log line. Start returns false in null mode but still
// leaves a usable backend.
TEST(AudioSystemTest, NoDeviceMeansSilentNotFailing) {
    kx::LogCapture log;
    EXPECT_FALSE(kx::AudioSystem::Start(kx::AudioSystem::Mode::Null));
    EXPECT_NE(kx::AudioSystem::nullBackend(), nullptr);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("silent"));
}

// The OpenAL path on OpenAL Soft's null output (no sound card needed). Skipped when even that
// cannot open.
#include <gtest/gtest.h>

#include <cstdlib>

#include "AudioTestSupport.h"
#include "engine/audio/OpenAlBackend.h"

TEST(OpenAlBackendTest, PlaysSeeksPausesAndForgetsClips) {
    setenv("ALSOFT_DRIVERS", "null", 0);
    std::string error;
    auto al = kx::OpenAlBackend::Open(error);
    if (!al) GTEST_SKIP() << error;
    auto clip = audio_test::Clip("tone", 4, 8000);
    kx::VoiceStart start;
    start.offset = 1.0;
    start.pitch = 1.05f;
    const kx::VoiceHandle v = al->Start(*clip, start);
    ASSERT_TRUE(v);
    EXPECT_TRUE(al->Alive(v));
    al->SetPaused(v, true);  // a paused voice holds its place, so reading it back is exact
    al->Seek(v, 2.5);
    EXPECT_NEAR(al->Position(v), 2.5, 0.01);
    al->SetPitch(v, 0.0f);  // clamped, not an AL error
    al->SetGain(v, 2.0f);
    al->Update(0.016);
    EXPECT_TRUE(al->Alive(v));

    const kx::VoiceHandle w = al->Start(*clip, kx::VoiceStart{});
    ASSERT_TRUE(w);
    al->Stop(w);
    EXPECT_FALSE(al->Alive(w));
    al->Stop(w);  // twice is harmless

    al->ForgetClip(*clip);
    EXPECT_FALSE(al->Alive(v));
    EXPECT_DOUBLE_EQ(al->Position(v), 0.0);
}

// Clip validation and the WAV reader/writer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/WavCodec.h"
#include "support/TempDir.h"

namespace {

// Tests what AudioClip::Create accepts and whether WavCodec keeps a clip intact. Clips go out
// through Encode or Write and come back through Decode or Read, and samples, rate and channels are
// compared. Damaged input is made by overwriting or cutting the bytes of one good file, so each
// case differs from a valid file in one place. Both classes report failure by returning an empty
// result and filling the error string.
std::vector<std::uint8_t> Wav16(int channels, int rate, const std::vector<std::int16_t>& samples) {
    std::string error;
    auto clip = kx::AudioClip::Create("x", channels, rate, samples, error);
    EXPECT_TRUE(clip) << error;
    return kx::WavCodec::Encode(*clip);
}

}  // namespace

TEST(AudioClipTest, RejectsShapesThatCannotPlay) {
    struct Case {
        const char* what;
        int channels;
        int rate;
        std::vector<float> samples;
    };
    // Each row breaks one rule and keeps the rest valid: the three-channel row has exactly one
    // whole frame, so its sample count cannot be the reason it is refused.
    const Case cases[] = {
        {"three channels", 3, 44100, {0, 0, 0}},
        {"zero rate", 1, 0, {0}},
        {"rate too high", 1, 400000, {0}},
        {"half a stereo frame", 2, 44100, {0, 0, 0}},
        {"no samples", 1, 44100, {}},
        {"not a number", 1, 44100, {0.0f, std::nanf("")}},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(kx::AudioClip::Create("bad", c.channels, c.rate, c.samples, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    std::string error;
    auto ok = kx::AudioClip::Create("ok", 2, 22050, std::vector<float>(44100, 0.0f), error);
    ASSERT_TRUE(ok) << error;
    // samples() counts frames, not values: 44100 / 2 = 22050, which at 22050 Hz lasts one second.
    EXPECT_EQ(ok->samples(), 22050);
    EXPECT_FLOAT_EQ(ok->length(), 1.0f);
}

TEST(WavCodecTest, RoundTripKeepsEverySample) {
    // Int16 stereo comes back bit for bit; float comes back within the 16-bit steps.
    std::vector<std::int16_t> pcm = {0, 1, -1, 32767, -32768, 1234, -4321, 77};
    const auto bytes = Wav16(2, 48000, pcm);
    // A 44-byte header and 8 samples of 2 bytes, 60 bytes in all.
    ASSERT_EQ(bytes.size(), 44u + pcm.size() * 2);
    std::string error;
    auto back = kx::WavCodec::Decode(bytes, "back", error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->channels(), 2);
    EXPECT_EQ(back->frequency(), 48000);
    // A decoded 16-bit file keeps its integer samples, so they can be compared exactly with no
    // trip through float.
    ASSERT_EQ(back->int16Data().size(), pcm.size());
    for (std::size_t i = 0; i < pcm.size(); ++i) EXPECT_EQ(back->int16Data()[i], pcm[i]) << i;

    std::vector<float> f = {0.0f, 0.5f, -0.5f, 0.999f, -1.0f, 1.5f /* clamps */};
    auto floatClip = kx::AudioClip::Create("f", 1, 44100, f, error);
    ASSERT_TRUE(floatClip);
    const TempDir dir;  // per run: parallel suites must not share one file
    const std::string path = (dir / "f.wav").string();
    ASSERT_TRUE(kx::WavCodec::Write(path, *floatClip, error)) << error;
    auto read = kx::WavCodec::Read(path, error);
    ASSERT_TRUE(read) << error;
    // The clip takes its name from the file name without folder or extension.
    EXPECT_EQ(read->name(), "f");
    ASSERT_EQ(read->samples(), 6);
    // For example, 1.5 clamps to 1.0, is stored as 32767 and reads back as 32767 / 32768, one step
    // low.
    for (int i = 0; i < 6; ++i)  // Written as x * 32767, read as n / 32768: within two steps.
        EXPECT_NEAR(read->Sample(i, 0), std::clamp(f[i], -1.0f, 1.0f), 2.0f / 32768) << i;
}

TEST(WavCodecTest, BadFilesGiveAnErrorNotACrash) {
    const auto good = Wav16(1, 8000, {1, 2, 3, 4});
    // Returns a changed copy and leaves the good file alone. The patch must fit inside its 52
    // bytes, as memcpy does not grow the vector.
    auto patched = [&](std::size_t at, std::vector<std::uint8_t> bytes) {
        auto f = good;
        std::memcpy(f.data() + at, bytes.data(), bytes.size());
        return f;
    };
    struct Case {
        const char* what;
        std::vector<std::uint8_t> file;
    };
    // Offsets follow the plain 44-byte WAV header, low byte first: fmt size at 16, format tag at
    // 20, channels at 22, rate at 24, bits per sample at 34. The fmt body spans bytes 20 to 35, so
    // a cut at 30 falls inside it and a cut at 36 leaves no data chunk. The huge fmt size is the
    // largest signed 32-bit value, where adding an offset in 32 bits would overflow.
    const Case cases[] = {
        {"empty", {}},
        {"not RIFF", patched(0, {'J', 'U', 'N', 'K'})},
        {"cut inside fmt", std::vector<std::uint8_t>(good.begin(), good.begin() + 30)},
        {"no data chunk", std::vector<std::uint8_t>(good.begin(), good.begin() + 36)},
        {"three channels", patched(22, {3, 0})},
        {"12-bit", patched(34, {12, 0})},
        {"compressed", patched(20, {2, 0})},
        {"huge fmt size", patched(16, {0xFF, 0xFF, 0xFF, 0x7F})},
        {"zero rate", patched(24, {0, 0, 0, 0})},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(kx::WavCodec::Decode(c.file, "bad", error)) << c.what;
        // The message must also mention wav, so that a log line shows which reader refused the
        // file.
        EXPECT_NE(error.find("wav"), std::string::npos) << c.what << ": " << error;
    }
    // A data chunk claiming more than the file holds is read up to the end.
    std::string error;
    // The size field at 40 now claims 65535 bytes where 8 follow, so the reader takes those 8,
    // which are 4 mono samples.
    auto longer = kx::WavCodec::Decode(patched(40, {0xFF, 0xFF, 0, 0}), "long", error);
    ASSERT_TRUE(longer) << error;
    EXPECT_EQ(longer->samples(), 4);
    EXPECT_FALSE(kx::WavCodec::Read("/nonexistent/dir/x.wav", error));
}

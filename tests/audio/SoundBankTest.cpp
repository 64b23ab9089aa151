// Every clip the game plays, as made at start-up: clean, below -1 dBFS, and distinct.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "audio/synth/SoundBank.h"
#include "engine/audio/AudioClip.h"

namespace {

// Checks the sound bank's finished clips sample by sample. The suite builds one bank and waits for
// its themes, then the fixture's cases only read from it; the last case makes two clips directly
// and compares them. Loudness, offset and edges are checked per clip, with separate rules for
// looping themes and for short effects, and the gun shots are also compared with each other. This
// limit is 10^(-1/20), about 0.891 of full scale.
const float kMinus1Dbfs = std::pow(10.0f, -1.0f / 20.0f);

// One bank serves the whole suite, so it is not built again for each case. Cases must leave it
// unchanged, since the next one sees the same object.
class SoundBankTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        bank = new SoundBank();
        bank->Build();  // themes in the background, as the game does
        // Build can return while themes are still being made, so without this wait the cases could
        // meet clips that are not ready.
        bank->WaitForThemes();
    }
    static void TearDownTestSuite() {
        delete bank;
        bank = nullptr;
    }
    static SoundBank* bank;
};
SoundBank* SoundBankTest::bank = nullptr;

// Largest absolute sample over all channels, so a negative swing counts as much as a positive one;
// 0 for a clip with no samples.
float Peak(const kx::AudioClip& c) {
    float p = 0;
    for (float s : c.floatData()) p = std::max(p, std::fabs(s));
    return p;
}

}  // namespace

TEST_F(SoundBankTest, EveryClipIsCleanAndBelowMinusOneDbfs) {
    ASSERT_EQ(bank->clips().size(), SoundBank::Names().size());
    std::set<std::string> seen;
    for (const auto& clip : bank->clips()) {
        ASSERT_TRUE(clip);
        const std::string& name = clip->name();
        SCOPED_TRACE(name);
        EXPECT_TRUE(seen.insert(name).second) << "duplicate name";
        ASSERT_TRUE(clip->isReady());
        const auto data = clip->floatData();
        ASSERT_GT(data.size(), 100u);
        EXPECT_TRUE(std::all_of(data.begin(), data.end(), [](float s) { return std::isfinite(s); }));
        const float peak = Peak(*clip);
        EXPECT_LE(peak, kMinus1Dbfs);
        EXPECT_GT(peak, 0.1f) << "audible";
        double mean = 0;
        for (float s : data) mean += s;
        // A waveform centred on zero averages out near 0, so a larger mean shows a constant
        // offset.
        EXPECT_LT(std::fabs(mean / static_cast<double>(data.size())), 0.003) << "DC offset";
        const int ch = clip->channels();
        if (SoundBank::IsTheme(name)) {
            EXPECT_EQ(ch, 2);
            EXPECT_GE(clip->length(), 30.0f);
            // Seamless: the step across the loop point is no bigger than steps inside the loop.
            float biggestStep = 0;
            // Samples are interleaved, so the previous value of the same channel lies ch places
            // back. Starting at ch skips the first frame, which has none.
            for (std::size_t i = static_cast<std::size_t>(ch); i < data.size(); ++i)
                biggestStep = std::max(biggestStep, std::fabs(data[i] - data[i - static_cast<std::size_t>(ch)]));
            // Compares each channel's first sample with its last: in stereo, index 0 with size - 2
            // and index 1 with size - 1. The jump may be at most half of the biggest step found
            // above.
            for (int c = 0; c < ch; ++c)
                EXPECT_LE(
                    std::fabs(data[static_cast<std::size_t>(c)] - data[data.size() - static_cast<std::size_t>(ch - c)]),
                    0.5f * biggestStep);
        } else {
            EXPECT_EQ(ch, 1);
            EXPECT_LT(clip->length(), 2.5f);
            // An effect that began or ended away from zero would click, as it has no loop to join
            // up with.
            EXPECT_LT(std::fabs(data.front()), 1e-3f) << "starts at zero";
            EXPECT_LT(std::fabs(data.back()), 1e-3f) << "ends at zero";
        }
    }
}

TEST_F(SoundBankTest, NamesAndShotsMatchTheGunsAndEveryShotIsItsOwn) {
    EXPECT_EQ(SoundBank::ShotName(0), "shot_g1");
    EXPECT_EQ(SoundBank::ShotName(15), "shot_g16");
    EXPECT_EQ(SoundBank::ShotName(16), "");
    EXPECT_EQ(bank->Shot(-1), nullptr);
    EXPECT_EQ(bank->Shot(16), nullptr);
    EXPECT_EQ(bank->Get("no_such_sound"), nullptr);
    for (const char* name : {"btn_click", "coin", "empty_click", "theme_menu", "theme_run"})
        EXPECT_TRUE(bank->Get(name)) << name;
    // No two guns share a sound: compare the first 60 ms, level-matched.
    const int n = 600;
    std::vector<std::vector<float>> heads;
    for (int g = 0; g < SoundBank::kShotCount; ++g) {
        auto shot = bank->Shot(g);
        ASSERT_TRUE(shot);
        EXPECT_EQ(shot->name(), SoundBank::ShotName(g));
        // Takes 600 * 4 = 2400 samples from the start of each shot.
        std::vector<float> h(static_cast<std::size_t>(n * 4), 0.0f);
        for (std::size_t i = 0; i < h.size(); ++i) h[i] = shot->Sample(static_cast<std::int64_t>(i), 0);
        heads.push_back(h);
    }
    for (int a = 0; a < SoundBank::kShotCount; ++a)
        for (int b = a + 1; b < SoundBank::kShotCount; ++b) {
            // Normalised correlation: the level cancels out, so a shot and the same shot twice as
            // loud give 2 / sqrt(1 * 4) = 1 and fail. The small constant keeps silence from
            // dividing by zero.
            double ab = 0, aa = 0, bb = 0;
            for (std::size_t i = 0; i < heads[a].size(); ++i) {
                ab += heads[a][i] * heads[b][i];
                aa += heads[a][i] * heads[a][i];
                bb += heads[b][i] * heads[b][i];
            }
            EXPECT_LT(ab / std::sqrt(aa * bb + 1e-12), 0.9)
                << SoundBank::ShotName(a) << " vs " << SoundBank::ShotName(b);
        }
}

// Two separate renders must match exactly, so a recipe may not depend on the clock, on shared
// random state or on what was made before. The sizes are compared first because std::equal reads
// as many samples from b as a holds.
TEST(SoundBankMakeTest, TheSameRecipeGivesTheSameSamples) {
    auto a = SoundBank::Make("shot_g4"), b = SoundBank::Make("shot_g4");
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->samples(), b->samples());
    EXPECT_TRUE(std::equal(a->floatData().begin(), a->floatData().end(), b->floatData().begin()));
    EXPECT_EQ(SoundBank::Make("nope"), nullptr);
}

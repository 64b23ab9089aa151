// The generic synthesis parts whose faults would not show in a single clip's checks.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/synth/Noise.h"
#include "engine/audio/synth/SampleBuffer.h"
#include "engine/audio/synth/Sequencer.h"

using kx::dsp::SampleBuffer;
using kx::dsp::Sequencer;

TEST(SequencerTest, TailsWrapToTheStartAndRepeatedNotesRenderAlike) {
    Sequencer seq(120.0f, 4, 4);  // a step is 0.125 s, a bar 2 s
    int renders = 0;
    const int track = seq.AddTrack("ones",
                                   [&renders](std::span<float> out, const Sequencer::NoteRender&) {
                                       ++renders;
                                       for (float& s : out) s += 1.0f;
                                   },
                                   {1.0f, 0.0f, 1.0f, 0.0f, 0.5});
    seq.Note(track, 15, 1, 60);  // the last step: 0.125 s gate + 0.5 s tail runs over the end
    seq.Note(track, 6, 1, 60);   // 0.75 s .. 1.375 s
    const auto out = seq.RenderLoop(1, 1000, 1);
    ASSERT_EQ(out.dry.frames(), 2000);
    EXPECT_EQ(renders, 1) << "same pitch, length and velocity: rendered once";
    EXPECT_FLOAT_EQ(out.dry.at(1900, 0), 1.0f);  // the last note: 1.875 s .. 2.5 s
    EXPECT_FLOAT_EQ(out.dry.at(100, 0), 1.0f) << "its tail came around";
    EXPECT_FLOAT_EQ(out.dry.at(499, 0), 1.0f);
    EXPECT_FLOAT_EQ(out.dry.at(600, 0), 0.0f) << "and stopped at 0.5 s";
    EXPECT_FLOAT_EQ(out.dry.at(800, 0), 1.0f) << "the note at step 6";
    EXPECT_FLOAT_EQ(out.send.at(100, 0), 1.0f);
}

TEST(SampleBufferTest, LimiterHoldsTheCeilingAndFadesReachZero) {
    SampleBuffer b(2, 1000, 4000);
    kx::dsp::Noise n(3);
    for (float& s : b.data()) s = 3.0f * n.White();
    b.Limit(-1.0f, 0.002, 0.05, true);
    EXPECT_LE(b.Peak(), std::pow(10.0f, -1.0f / 20.0f) + 1e-6f);
    b.FadeIn(0.01);
    b.FadeOut(0.01);
    EXPECT_EQ(b.at(0, 0), 0.0f);
    EXPECT_NEAR(b.at(3999, 1), 0.0f, 1e-3f);

    // Loudness normalisation stops short of asking the limiter for more than it may take.
    SampleBuffer click(1, 1000, 1000);
    click.at(10, 0) = 0.1f;
    click.NormalizeLoudness(0.0f, -1.0f, 3.0f);
    EXPECT_NEAR(20 * std::log10(click.Peak()), 2.0f, 0.01f);
}

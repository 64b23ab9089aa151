/*
 * Synthesises the short sounds of a run by summing tones and noise bursts into one mono buffer per
 * call. The buffer gets its final length first, layers are added at offsets in seconds, and two of
 * the cues then pass the sum through a reverb. Layers only add up, so their order is free, but the
 * reverb must come after them and its tail must fit in the buffer. No state outlives a call, and
 * fixed noise seeds make the result repeatable.
 */
#include "audio/synth/RunCues.h"

#include <algorithm>
#include <cstdint>

#include "audio/synth/SynthKit.h"
#include "engine/audio/synth/DspMath.h"

using kx::dsp::MidiToHz;
using kx::dsp::SampleBuffer;
using Mode = kx::dsp::Svf::Mode;
using Tone = SynthKit::Tone;
using Wave = SynthKit::Wave;

SampleBuffer RunCues::GameOver() {
    // The bump at 0.78 s is over by about 1.1 s. The rest of the buffer is for the reverb tail,
    // since Room() doesn't lengthen a buffer.
    SampleBuffer b = SynthKit::Mono(1.5);
    // A wobbling fall, then a soft bump at the bottom.
    const Tone fall{.hz = 880,
                    .hzEnd = 110,
                    .glide = 0.75f,
                    .wave = Wave::Triangle,
                    .attack = 0.01f,
                    .decay = 0.3f,
                    .sustain = 0.7f,
                    .release = 0.15f,
                    .gate = 0.7f,
                    .gain = 0.5f,
                    .vibratoCents = 60,
                    .vibratoHz = 9,
                    .vibratoDelay = 0.0f};
    // The pitch drops three octaves in 0.75 s, so it halves each quarter second: 880, 440, 220,
    // 110. The gate closes at 0.7 s, which puts the end of the glide in the release.
    SynthKit::AddTone(b, fall);
    // Copying the fall keeps both voices in step. The cutoff closes over the same 0.75 s as the
    // glide, so the square darkens as it sinks.
    Tone fifth = fall.Transposed(1.5f);
    fifth.wave = Wave::Square;
    fifth.gain = 0.18f;
    fifth.lowpass = 1800;
    fifth.lowpassEnd = 400;
    fifth.lowpassTime = 0.75f;
    SynthKit::AddTone(b, fifth);
    // Starts inside the fall's release (0.7 to 0.85 s), so there is no gap between them. With drop
    // the pitch closes on 50 Hz exponentially: 140 at first, about 83 after 40 ms.
    SynthKit::AddTone(b, {.at = 0.78,
                          .hz = 140,
                          .hzEnd = 50,
                          .glide = 0.04f,
                          .drop = true,
                          .attack = 0.001f,
                          .decay = 0,
                          .sustain = 1,
                          .release = 0.3f,
                          .gate = 0.01f,
                          .gain = 0.9f});
    SynthKit::AddNoise(b, {.at = 0.78,
                           .mode = Mode::LowPass,
                           .hz = 1200,
                           .hzEnd = 300,
                           .sweep = 0.2f,
                           .decay = 0.25f,
                           .gain = 0.35f,
                           .pink = true,
                           .seed = 31});
    SynthKit::Room(b, 0.45f, 0.6f, 0.2f);
    return b;
}

SampleBuffer RunCues::Contact() {
    SampleBuffer b = SynthKit::Mono(0.16);
    // All three layers start at 0 and fuse into one knock. With full sustain and a 3 ms gate, the
    // release is nearly the whole sound: 90 ms here, 40 ms for the higher tone.
    SynthKit::AddTone(b, {.hz = 260,
                          .hzEnd = 120,
                          .glide = 0.02f,
                          .drop = true,
                          .attack = 0.0008f,
                          .decay = 0,
                          .sustain = 1,
                          .release = 0.09f,
                          .gate = 0.003f,
                          .gain = 0.8f});
    SynthKit::AddTone(b, {.hz = 620,
                          .hzEnd = 380,
                          .glide = 0.02f,
                          .drop = true,
                          .wave = Wave::Triangle,
                          .attack = 0.0008f,
                          .decay = 0,
                          .sustain = 1,
                          .release = 0.04f,
                          .gate = 0.003f,
                          .gain = 0.3f});
    SynthKit::AddNoise(b, {.mode = Mode::LowPass, .hz = 2200, .decay = 0.018f, .gain = 0.35f, .seed = 32});
    return b;
}

SampleBuffer RunCues::Coin() {
    SampleBuffer b = SynthKit::Mono(0.45);
    const float first = MidiToHz(83), second = MidiToHz(88);  // B5 then E6, the classic up-fourth
    // The first note's gate closes at 0.065 s and its release takes 12 ms, so it overlaps the
    // second note by about 7 ms and leaves no gap. The second note has no sustain: its decay and
    // its gate both last 0.3 s.
    const Tone notes[2] = {
        {.hz = first,
         .wave = Wave::Pulse,
         .pulseWidth = 0.25f,
         .attack = 0.001f,
         .decay = 0.05f,
         .sustain = 0.8f,
         .release = 0.012f,
         .gate = 0.065f,
         .gain = 0.3f,
         .lowpass = 5500},
        {.at = 0.07,
         .hz = second,
         .wave = Wave::Pulse,
         .pulseWidth = 0.25f,
         .attack = 0.001f,
         .decay = 0.3f,
         .sustain = 0,
         .release = 0.05f,
         .gate = 0.3f,
         .gain = 0.3f,
         .lowpass = 5500},
    };
    for (const Tone& t : notes) SynthKit::AddTone(b, t);
    // A sine under each note keeps it round on small speakers.
    for (Tone s : notes) {
        s.wave = Wave::Sine;
        s.gain = 0.35f;
        // A zero cutoff turns the filter off in AddTone; a sine has no overtones for it to remove.
        s.lowpass = 0;
        SynthKit::AddTone(b, s);
    }
    // One octave above the second note and starting with it, so it colours that note instead of
    // sounding as a third.
    SynthKit::AddBell(b, 0.07, second * 2, 0.2f, 0.08f, 0.5f);
    return b;
}

SampleBuffer RunCues::Bullets() {
    SampleBuffer b = SynthKit::Mono(0.45);
    // Clip in, bolt back: two metallic clicks and a bright ring.
    for (int i = 0; i < 2; ++i) {
        const double at = 0.1 * i;
        // Both layers of a click share a seed, so they filter the same noise and sound as one hit.
        // The second click gets its own seed.
        const std::uint32_t seed = 33u + static_cast<unsigned>(i);
        SynthKit::AddNoise(
            b, {.at = at, .hz = i == 0 ? 2400.0f : 3600.0f, .q = 3.5f, .decay = 0.03f, .gain = 0.7f, .seed = seed});
        SynthKit::AddNoise(
            b, {.at = at, .mode = Mode::HighPass, .hz = 5000, .q = 0.7f, .decay = 0.006f, .gain = 0.5f, .seed = seed});
    }
    // A modulator at 1.41 times the carrier puts the partials off the harmonic series, which
    // sounds metallic. The index falls from 3 to about 1.1 in 30 ms, so the clang clears into a
    // plainer ring.
    SynthKit::AddTone(b, {.at = 0.1,
                          .hz = 1250,
                          .attack = 0.0008f,
                          .decay = 0,
                          .sustain = 1,
                          .release = 0.16f,
                          .gate = 0.002f,
                          .gain = 0.25f,
                          .fmRatio = 1.41f,
                          .fmIndex = 3,
                          .fmDecay = 0.03f});
    SynthKit::AddTone(b, {.at = 0.1,
                          .hz = 700,
                          .hzEnd = 1400,
                          .glide = 0.06f,
                          .attack = 0.004f,
                          .decay = 0.08f,
                          .release = 0.05f,
                          .gain = 0.25f});
    return b;
}

SampleBuffer RunCues::Star(int i) {
    // The clamp keeps the index into tops in range: 0 plays as star 1, 7 as star 3.
    const int n = std::clamp(i, 1, 3);
    SampleBuffer b = SynthKit::Mono(1.1);
    // E6, G6, C7: the three stars climb a C major chord.
    const float tops[3] = {88, 91, 96};
    const float top = tops[n - 1];
    for (int k = 0; k < n + 1; ++k) {
        // The octave below top is split into n equal steps, 40 ms apart. Star 1 plays notes 76,
        // 88; star 2 plays 79, 85, 91; star 3 plays 84, 88, 92, 96. The last bell takes top
        // itself, so rounding of the step can't detune it.
        const float note = top - 12 + static_cast<float>(k) * (12.0f / static_cast<float>(n));
        SynthKit::AddBell(b, 0.04 * k, MidiToHz(k == n ? top : note), 0.45f + 0.05f * n, 0.32f, 0.8f);
    }
    SynthKit::AddPluck(b, 0, MidiToHz(top - 24), 0.2f, 0.25f);
    SynthKit::AddNoise(b, {.mode = Mode::HighPass,
                           .hz = 7500,
                           .attack = 0.01f,
                           .hold = 0.03f * n,
                           .decay = 0.25f + 0.05f * n,
                           .gain = 0.05f,
                           .seed = 40u + static_cast<unsigned>(n)});
    SynthKit::Room(b, 0.45f, 0.4f, 0.22f);
    return b;
}

SampleBuffer RunCues::EmptyClick() {
    SampleBuffer b = SynthKit::Mono(0.1);
    // Trigger, then the hammer falling on nothing: dry and small.
    SynthKit::AddNoise(b, {.mode = Mode::HighPass, .hz = 3000, .decay = 0.006f, .gain = 0.5f, .seed = 51});
    SynthKit::AddNoise(b, {.at = 0.022, .hz = 2600, .q = 3, .decay = 0.015f, .gain = 0.8f, .seed = 52});
    // Shares its start with the noise above, so the two are heard as one hit 22 ms after the
    // trigger.
    SynthKit::AddTone(b, {.at = 0.022,
                          .hz = 3100,
                          .attack = 0.0005f,
                          .decay = 0,
                          .sustain = 1,
                          .release = 0.025f,
                          .gate = 0.001f,
                          .gain = 0.18f});
    return b;
}

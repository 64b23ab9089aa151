/*
 * Renders tones and noise bursts into the first channel of a buffer, shapes whole buffers with
 * effects, and turns the finished mix into a clip. The bell and the pluck are stacks of plain
 * tones, so they share one synthesis loop. Generators add to what is there, while effects rewrite
 * the samples in place; a recipe therefore adds its layers, applies effects, and masters last.
 * Nothing here lengthens a buffer to fit a sound: whatever runs past its end is cut.
 */
#include "audio/synth/SynthKit.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/synth/Biquad.h"
#include "engine/audio/synth/DelayLine.h"
#include "engine/audio/synth/DspMath.h"
#include "engine/audio/synth/Envelope.h"
#include "engine/audio/synth/Noise.h"
#include "engine/audio/synth/OnePole.h"
#include "engine/audio/synth/Reverb.h"
#include "engine/core/Logger.h"

using kx::dsp::Envelope;
using kx::dsp::Oscillator;
using kx::dsp::SampleBuffer;
using kx::dsp::Svf;

// Each sample goes through pitch, vibrato, FM, oscillators, filter and envelope in that order,
// then is added to the buffer.
void SynthKit::AddTone(SampleBuffer& out, const Tone& tone) {
    const float sr = static_cast<float>(out.sampleRate());
    // Without a gate the note is held for its attack and decay: 0.004 and 0.08 s give 0.084 s.
    const float gate = tone.gate > 0 ? tone.gate : tone.attack + tone.decay;
    Envelope env(tone.attack, tone.decay, tone.sustain, tone.release, sr, gate);
    Oscillator osc(tone.wave), osc2(tone.wave, 0.37f), mod(Oscillator::Wave::Sine);
    osc.SetPulseWidth(tone.pulseWidth);
    osc2.SetPulseWidth(tone.pulseWidth);
    Svf lp(Svf::Mode::LowPass);
    const bool filtered = tone.lowpass > 0;
    const float detune = std::exp2(tone.detuneCents / 1200.0f);
    const std::int64_t start = out.FramesOf(tone.at);
    // An upper bound with 50 ms to spare; the loop normally stops when the envelope is done.
    const std::int64_t maxFrames = out.FramesOf(gate + tone.release + 0.05);
    // Per-sample factor that brings the FM index down to 1/e, about 37%, after fmDecay seconds.
    const float fmFall = tone.fmDecay > 0 ? std::exp(-1.0f / (tone.fmDecay * sr)) : 0.0f;
    float fmIndex = tone.fmIndex;
    // Glides and sweeps advance by a constant factor per sample (no pow in the loop).
    const bool glides = tone.hzEnd > 0;
    // At least one frame, so a zero glide time can't divide by zero below.
    const auto glideFrames = static_cast<std::int64_t>(std::max(1.0f, tone.glide * sr));
    // The frame-count root of the whole ratio, so each octave takes equal time: 880 to 110 Hz in
    // 0.75 s passes 440 at 0.25 s.
    const float glideStep =
        glides && !tone.drop ? std::pow(tone.hzEnd / tone.hz, 1.0f / static_cast<float>(glideFrames)) : 1.0f;
    const float dropFall = std::exp(-1.0f / std::max(1.0f, tone.glide * sr));
    // A drop shrinks the distance to hzEnd instead of the pitch itself, so it falls fast and then
    // settles; glide is its time constant, not its length.
    float hzNow = tone.hz, dropDiff = tone.hz - tone.hzEnd;
    const bool sweeps = filtered && tone.lowpassEnd > 0;
    const auto sweepFrames = static_cast<std::int64_t>(std::max(1.0f, tone.lowpassTime * sr));
    const float sweepStep =
        sweeps ? std::pow(tone.lowpassEnd / tone.lowpass, 1.0f / static_cast<float>(sweepFrames)) : 1.0f;
    float cut = tone.lowpass;
    const auto vibratoStart = static_cast<std::int64_t>(tone.vibratoDelay * sr);
    const float vibratoRamp = 4.0f / sr;  // full depth a quarter second after the delay
    float vibratoPhase = 0, vibratoDepth = 0;
    for (std::int64_t i = 0; i < maxFrames && start + i < out.frames(); ++i) {
        float hz = tone.hz;
        if (glides) {
            if (tone.drop) {
                hz = tone.hzEnd + dropDiff;
                dropDiff *= dropFall;
            } else {
                // Once the glide is over, hzEnd is used directly, so rounding gathered in hzNow
                // doesn't leave the note out of tune.
                hz = i < glideFrames ? hzNow : tone.hzEnd;
                hzNow *= glideStep;
            }
        }
        if (tone.vibratoCents > 0 && i >= vibratoStart) {
            vibratoDepth = std::min(1.0f, vibratoDepth + vibratoRamp);
            vibratoPhase += tone.vibratoHz / sr;
            // 2^(cents/1200) to second order: the deviation is a fraction of a semitone.
            const float y = 0.693147f * vibratoDepth * tone.vibratoCents / 1200.0f * kx::dsp::SinCycles(vibratoPhase);
            hz *= 1.0f + y + 0.5f * y * y;
        }
        float pm = 0;
        if (tone.fmRatio > 0) {
            // The modulator follows the current pitch, so the timbre holds through glides and
            // vibrato. Dividing by 2 pi turns the index from radians into cycles: an index of 3
            // shifts the phase by up to 0.48 cycle.
            pm = fmIndex * mod.Next(hz * tone.fmRatio, sr) * (1.0f / kx::dsp::kTwoPi);
            fmIndex *= fmFall;
        }
        float s = osc.Next(hz, sr, pm);
        // The second voice has half weight; dividing by 1.5 keeps the peak of the pair at that of
        // one voice.
        if (tone.detuneCents != 0) s = (s + 0.5f * osc2.Next(hz * detune, sr, pm)) * (1.0f / 1.5f);
        if (filtered) {
            // Coefficients are renewed every 16 samples to save work. Sample 0 is included, so the
            // filter is set before its first use.
            if ((i & 15) == 0) lp.Set(cut, tone.q, sr);
            if (sweeps && i < sweepFrames) cut *= sweepStep;
            s = lp.Process(s);
        }
        const float e = env.Next();
        out.at(start + i, 0) += s * e * tone.gain;
        if (env.done()) break;
    }
}

void SynthKit::AddNoise(SampleBuffer& out, const NoiseHit& hit) {
    const float sr = static_cast<float>(out.sampleRate());
    // Rises over attack, stays full for hold, then fades: the hit's decay is passed as the
    // envelope's release.
    Envelope env(hit.attack, 0, 1, hit.decay, sr, hit.attack + hit.hold);
    kx::dsp::Noise noise(hit.seed);
    Svf f(hit.mode);
    const std::int64_t start = out.FramesOf(hit.at);
    const std::int64_t maxFrames = out.FramesOf(hit.attack + hit.hold + hit.decay + 0.02);
    // The band-pass of an SVF peaks at q; keep its level near the low-pass one.
    const float norm = hit.mode == Svf::Mode::BandPass ? 1.0f / std::sqrt(std::max(0.3f, hit.q)) * 1.6f : 1.0f;
    const bool sweeps = hit.hzEnd > 0;
    const auto sweepFrames = static_cast<std::int64_t>(std::max(1.0f, hit.sweep * sr));
    const float sweepStep = sweeps ? std::pow(hit.hzEnd / hit.hz, 1.0f / static_cast<float>(sweepFrames)) : 1.0f;
    float hz = hit.hz;
    for (std::int64_t i = 0; i < maxFrames && start + i < out.frames(); ++i) {
        // Renewed every 8 samples, twice as often as in AddTone.
        if ((i & 7) == 0) f.Set(hz, hit.q, sr);
        if (sweeps && i < sweepFrames) hz *= sweepStep;
        const float n = hit.pink ? noise.Pink() : noise.White();
        const float e = env.Next();
        out.at(start + i, 0) += f.Process(n) * e * hit.gain * norm;
        if (env.done()) break;
    }
}

// The first layer is the strike: its FM index fades with a time constant of 0.18 of decay, 90 ms
// for a decay of 0.5 s. bright scales both that index and the upper partial, so 0 leaves plain
// sines at hz.
void SynthKit::AddBell(SampleBuffer& out, double at, float hz, float decay, float gain, float bright) {
    AddTone(out, {.at = at,
                  .hz = hz,
                  .attack = 0.001f,
                  .decay = 0,
                  .sustain = 1,
                  .release = decay,
                  .gate = 0.001f,
                  .gain = gain * 0.8f,
                  .fmRatio = 3.5f,
                  .fmIndex = 2.2f * bright,
                  .fmDecay = decay * 0.18f});
    // The bar's fundamental and a soft upper partial ring longer than the strike.
    AddTone(out, {.at = at,
                  .hz = hz,
                  .attack = 0.001f,
                  .decay = 0,
                  .sustain = 1,
                  .release = decay,
                  .gate = 0.001f,
                  .gain = gain * 0.35f});
    // 2.76 times the fundamental is off the harmonic series, as in a struck bar, and it fades in
    // about a third of the bell's time.
    AddTone(out, {.at = at,
                  .hz = hz * 2.76f,
                  .attack = 0.001f,
                  .decay = 0,
                  .sustain = 1,
                  .release = decay * 0.35f,
                  .gate = 0.001f,
                  .gain = gain * 0.12f * bright});
}

// Both tones start sharp and settle with a 4 ms time constant, which is heard as the pick. For 440
// Hz the main one starts at 660 and is near 521 after 4 ms; the quieter one falls from 1320 to
// 880.
void SynthKit::AddPluck(SampleBuffer& out, double at, float hz, float decay, float gain) {
    AddTone(out, {.at = at,
                  .hz = hz * 1.5f,
                  .hzEnd = hz,
                  .glide = 0.004f,
                  .drop = true,
                  .attack = 0.0008f,
                  .decay = 0,
                  .sustain = 1,
                  .release = decay,
                  .gate = 0.001f,
                  .gain = gain});
    AddTone(out, {.at = at,
                  .hz = hz * 3.0f,
                  .hzEnd = hz * 2.0f,
                  .glide = 0.004f,
                  .drop = true,
                  .attack = 0.0008f,
                  .decay = 0,
                  .sustain = 1,
                  .release = decay * 0.4f,
                  .gate = 0.001f,
                  .gain = gain * 0.25f});
}

void SynthKit::Room(SampleBuffer& buffer, float size, float damping, float wet) {
    kx::dsp::Reverb rev(static_cast<float>(buffer.sampleRate()));
    rev.Set(size, damping, 1.0f);
    for (std::int64_t i = 0; i < buffer.frames(); ++i) {
        float l = 0, r = 0;
        const float x = buffer.at(i, 0);
        rev.Process(x, l, r);
        // The dry signal stays at full level and the mean of both reverb sides is added, so wet
        // changes only the room.
        buffer.at(i, 0) = x + wet * 0.5f * (l + r);
    }
}

void SynthKit::Echo(SampleBuffer& buffer, float seconds, float feedback, float mix, float dampHz) {
    // 10 ms more than the delay itself, so the requested time fits inside the line.
    kx::dsp::DelayLine d(seconds + 0.01f, static_cast<float>(buffer.sampleRate()));
    d.Set(seconds, feedback, dampHz);
    for (std::int64_t i = 0; i < buffer.frames(); ++i) {
        const float x = buffer.at(i, 0);
        buffer.at(i, 0) = x + mix * d.Process(x);
    }
}

void SynthKit::Drive(SampleBuffer& buffer, float drive) {
    if (drive <= 0) return;
    // Scales so that a sample at 1 comes out at 1; quieter samples are raised, which thickens the
    // sound. The early return keeps a drive of 0 out of this division.
    const float makeup = 1.0f / kx::dsp::SoftClip(drive);
    for (float& s : buffer.data()) s = kx::dsp::SoftClip(s * drive) * makeup;
}

void SynthKit::HighPass(SampleBuffer& buffer, float hz) {
    // A Q of 0.707 gives a flat passband with no peak at the cutoff. One filter state runs through
    // all the samples in order, which suits mono buffers.
    kx::dsp::Biquad f(kx::dsp::Biquad::Type::HighPass, hz, 0.707f, static_cast<float>(buffer.sampleRate()));
    for (float& s : buffer.data()) s = f.Process(s);
}

void SynthKit::LowPass(SampleBuffer& buffer, float hz) {
    kx::dsp::Biquad f(kx::dsp::Biquad::Type::LowPass, hz, 0.707f, static_cast<float>(buffer.sampleRate()));
    for (float& s : buffer.data()) s = f.Process(s);
}

std::shared_ptr<kx::AudioClip> SynthKit::MasterCue(SampleBuffer buffer, const std::string& name, float loudness) {
    // A recipe fault must cost a sound, not the game: bad samples become silence.
    for (float& s : buffer.data())
        if (!std::isfinite(s)) s = 0;
    if (buffer.frames() < 64) buffer.Resize(64);
    // Before the trim, since a constant offset could keep a silent tail above the -66 dB
    // threshold, about 0.0005 of full scale.
    buffer.RemoveDc();
    buffer.TrimTail(-66.0f, 0.012);
    buffer.NormalizeLoudness(loudness, kCeilingDb, 5.0f);
    // After the loudness gain, which can raise peaks over the ceiling.
    buffer.Limit(kCeilingDb, 0.0015, 0.05);
    buffer.FadeIn(0.0015);
    // The fades come after the trim, so they shape the ends that are actually played and prevent
    // clicks there.
    buffer.FadeOut(0.006);
    std::string error;
    auto clip = buffer.ToClip(name, error);
    if (!clip) kx::Logger::Error("sound '" + name + "': " + error);
    return clip;
}

/*
 * Provides the music's instruments as functions that render one note at a time, adding it into a
 * span of samples. Each factory returns a lambda whose oscillators, filters and envelopes are
 * locals, so a note starts from a fresh state and shares nothing with the next; settings such as
 * the echo time are captured by value. Held sounds follow an envelope built from the note's gate,
 * while struck ones fade by a constant factor per sample. Drums share one factory and are told
 * apart by the note's variant.
 */
#include "audio/synth/Instruments.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/synth/DelayLine.h"
#include "engine/audio/synth/DspMath.h"
#include "engine/audio/synth/Envelope.h"
#include "engine/audio/synth/Noise.h"
#include "engine/audio/synth/Oscillator.h"
#include "engine/audio/synth/Svf.h"

using kx::dsp::Envelope;
using kx::dsp::Noise;
using kx::dsp::Oscillator;
using kx::dsp::SinCycles;
using kx::dsp::Svf;
using NoteRender = kx::dsp::Sequencer::NoteRender;
using Wave = Oscillator::Wave;

namespace {

// Multiplier per sample for a fall of 1/e in `seconds`.
float Fall(float seconds, float sr) { return std::exp(-1.0f / (seconds * sr)); }

// Moves a phase (in cycles, kept in [0, 1)) on by `cycles`, less than one.
void Advance(float& phase, float cycles) {
    // One subtraction is enough because both numbers are below one: 0.9 + 0.3 = 1.2 wraps to 0.2.
    phase += cycles;
    if (phase >= 1) phase -= 1;
}

// The linear fade-in of sample `i` over `seconds`: the click-free start of a struck note.
float FadeIn(std::size_t i, float seconds, float sr) { return std::min(1.0f, static_cast<float>(i) / (seconds * sr)); }

// A held note: `sample(i)` under `env`, times `level`, until the envelope has faded out.
template <class Sample>
void Voice(std::span<float> out, Envelope& env, float level, Sample sample) {
    // `sample` is called once per frame and in order, which the lambdas rely on, since they move
    // phases, sweeps and filters on with each call. If the span ends before the envelope does, the
    // note is cut there.
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float s = sample(i);
        const float e = env.Next();
        out[i] += s * e * level;
        if (env.done()) break;
    }
}

// Feedback echo over a rendered note, in place (a linear effect, so per note equals per track).
void EchoInPlace(std::span<float> out, float seconds, float feedback, float mix, float sr) {
    // `out` must hold just this note when the echo runs, since anything already in it would be
    // echoed too. The line is made 10 ms longer than the delay as headroom.
    kx::dsp::DelayLine d(seconds + 0.01f, sr);
    d.Set(seconds, feedback, 3000.0f);
    for (float& s : out) s += mix * d.Process(s);
}

// A sine whose pitch falls fast toward `bottom`, plus a very short high-passed noise click. Both
// fade by themselves, and the note's gate and pitch are not used.
void KickDrum(std::span<float> out, const NoteRender& n, bool soft) {
    const float sr = n.sampleRate;
    const float top = soft ? 120.0f : 165.0f, bottom = soft ? 50.0f : 46.0f;
    const float pitchFall = Fall(soft ? 0.035f : 0.028f, sr);
    const float ampFall = Fall(soft ? 0.1f : 0.12f, sr);
    float pitch = 1, amp = 1, phase = 0;
    Noise noise(n.seed);
    Svf click(Svf::Mode::HighPass);
    click.Set(soft ? 2500.0f : 4000.0f, 0.7f, sr);
    float clickAmp = soft ? 0.15f : 0.35f;
    const float clickFall = Fall(0.003f, sr);
    for (std::size_t i = 0; i < out.size(); ++i) {
        // `pitch` runs from 1 toward 0. The hard kick starts at 165 Hz and after 28 ms, at 1/e, is
        // near 46 + 119 * 0.37 = 90 Hz.
        const float hz = bottom + (top - bottom) * pitch;
        Advance(phase, hz / sr);
        const float attack = FadeIn(i, 0.001f, sr);
        float s = SinCycles(phase) * amp * attack;
        // Clipped before the velocity is applied, so a quiet hit has the same shape as a loud one.
        // The click is added after it and stays sharp.
        s = kx::dsp::SoftClip(s * 1.4f) * 0.8f;
        s += click.Process(noise.White()) * clickAmp;
        out[i] += s * n.velocity;
        pitch *= pitchFall;
        amp *= ampFall;
        clickAmp *= clickFall;
    }
}

// Filtered noise with a linear attack laid over an exponential fall. The fall starts at the first
// sample, so a long attack also lowers the peak.
void NoiseDrum(std::span<float> out, const NoteRender& n, Svf::Mode mode, float hz, float q, float decay, float gain,
               float attack = 0.0005f) {
    const float sr = n.sampleRate;
    Noise noise(n.seed);
    Svf f(mode);
    f.Set(hz, q, sr);
    const float fall = Fall(decay, sr);
    float amp = 1;
    // At least one frame, so an attack of zero does not divide by zero below.
    const float attackFrames = std::max(1.0f, attack * sr);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float a = std::min(1.0f, static_cast<float>(i) / attackFrames);
        out[i] += f.Process(noise.White()) * amp * a * gain * n.velocity;
        amp *= fall;
    }
}

// A triangle body under two noise layers. `soft` shortens and lowers just the middle band; the
// body and the top stay as they are.
void SnareDrum(std::span<float> out, const NoteRender& n, bool soft) {
    const float sr = n.sampleRate;
    Oscillator body(Wave::Triangle);
    float amp = 1;
    const float fall = Fall(0.045f, sr);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / sr;
        // The body starts at 240 Hz and settles to 180 Hz with a time constant of 10 ms.
        out[i] += body.Next(180.0f + 60.0f * std::exp(-t / 0.01f), sr) * amp * 0.55f * n.velocity;
        amp *= fall;
    }
    // Both calls start their noise from n.seed, so the band and the top are two filterings of the
    // same noise and move together.
    NoiseDrum(out, n, Svf::Mode::BandPass, 1900, 0.6f, soft ? 0.06f : 0.08f, soft ? 0.5f : 0.75f);
    NoiseDrum(out, n, Svf::Mode::HighPass, 6000, 0.7f, 0.03f, 0.25f);
}

void ClapDrum(std::span<float> out, const NoteRender& n) {
    const float sr = n.sampleRate;
    Noise noise(n.seed);
    Svf f(Svf::Mode::BandPass);
    f.Set(1250, 1.1f, sr);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / sr;
        // Three hands a few milliseconds apart, then the room.
        float env = 0;
        // The bursts start at 0, 9 and 18 ms. Taking the largest instead of the sum keeps the
        // envelope at 1 or below: at 9 ms the first burst is down to 0.14 and the second restarts
        // at 1.
        for (int k = 0; k < 3; ++k) {
            const float tk = t - 0.009f * static_cast<float>(k);
            if (tk >= 0) env = std::max(env, std::exp(-tk / 0.0045f));
        }
        // The room begins with the third hand at 0.55 and takes over about 3 ms later, once that
        // burst has fallen below it.
        if (t >= 0.018f) env = std::max(env, 0.55f * std::exp(-(t - 0.018f) / 0.09f));
        out[i] += f.Process(noise.White()) * env * 1.1f * n.velocity;
    }
}

// A narrow noise knock plus an 820 Hz triangle, both gone within a few hundredths of a second.
void RimDrum(std::span<float> out, const NoteRender& n) {
    NoiseDrum(out, n, Svf::Mode::BandPass, 3200, 3.0f, 0.012f, 0.9f);
    Oscillator o(Wave::Triangle);
    float amp = 0.6f;
    const float fall = Fall(0.015f, n.sampleRate);
    for (float& s : out) {
        s += o.Next(820, n.sampleRate) * amp * n.velocity;
        amp *= fall;
    }
}

// Closed and open hats differ just in decay and gain. The squares run at fixed frequencies from
// 330 to about 879 Hz, whatever the note's pitch.
void Hat(std::span<float> out, const NoteRender& n, float decay, float gain) {
    const float sr = n.sampleRate;
    // Six detuned squares (a metallic cluster) plus noise, high-passed.
    static constexpr float kRatios[6] = {1.0f, 1.4471f, 1.6170f, 1.9265f, 2.5028f, 2.6637f};
    // Spread starting phases keep the six squares from all flipping on the same sample at the
    // start.
    float phases[6] = {0.1f, 0.3f, 0.5f, 0.7f, 0.2f, 0.9f};
    Noise noise(n.seed);
    Svf hp(Svf::Mode::HighPass), bp(Svf::Mode::BandPass);
    hp.Set(7500, 0.7f, sr);
    bp.Set(10000, 1.0f, sr);
    const float fall = Fall(decay, sr);
    float amp = 1;
    for (std::size_t i = 0; i < out.size(); ++i) {
        float metal = 0;
        for (int k = 0; k < 6; ++k) {
            Advance(phases[k], 330.0f * kRatios[k] / sr);
            metal += phases[k] < 0.5f ? 1.0f : -1.0f;
        }
        // The high-pass leaves mainly the upper harmonics of the squares, so the cluster is heard
        // as shimmer and not as low tones.
        const float s = bp.Process(hp.Process(metal * 0.12f + noise.White() * 0.6f));
        const float a = FadeIn(i, 0.0008f, sr);
        out[i] += s * amp * a * gain * n.velocity;
        amp *= fall;
    }
}

// The one drum that depends on the note's gate: it swells until the gate ends, then drops away
// with a 50 ms time constant.
void RiserFx(std::span<float> out, const NoteRender& n) {
    const float sr = n.sampleRate;
    Noise noise(n.seed);
    Svf f(Svf::Mode::BandPass);
    const auto gate = static_cast<float>(n.gate);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / sr;
        const float u = std::min(1.0f, t / gate);
        // The centre rises evenly by ear, from 400 Hz through about 1700 Hz halfway to 7200 Hz.
        // Retuning every eighth sample saves work, and sample 0 is included, so the filter is set
        // before its first use.
        if ((i & 7) == 0) f.Set(400.0f * std::pow(18.0f, u), 1.4f, sr);
        const float env = t < gate ? u * u : std::exp(-(t - gate) / 0.05f);
        out[i] += f.Process(noise.White()) * env * 0.6f * n.velocity;
    }
}

}  // namespace

// An unknown variant adds nothing. `soft` changes just the kick, the snare and the closed hat.
Instruments::Instrument Instruments::Drums(bool soft) {
    return [soft](std::span<float> out, const NoteRender& n) {
        switch (n.variant) {
            case Kick:
                KickDrum(out, n, soft);
                break;
            case Snare:
                SnareDrum(out, n, soft);
                break;
            case Clap:
                ClapDrum(out, n);
                break;
            case Rim:
                RimDrum(out, n);
                break;
            case ClosedHat:
                Hat(out, n, soft ? 0.025f : 0.03f, 0.5f);
                break;
            case OpenHat:
                Hat(out, n, 0.16f, 0.4f);
                break;
            case Shaker:
                NoiseDrum(out, n, Svf::Mode::BandPass, 6500, 1.4f, 0.035f, 0.6f, 0.008f);
                break;
            case Riser:
                RiserFx(out, n);
                break;
            default:
                break;
        }
    };
}

// Two-operator FM with carrier and modulator at the same pitch, plus a quiet sine at seven times
// the pitch for the strike. Velocity raises brightness, strike and level; at velocity 0 the level
// is still 0.55.
Instruments::Instrument Instruments::ElectricPiano() {
    return [](std::span<float> out, const NoteRender& n) {
        const float sr = n.sampleRate;
        Envelope env(0.002f, 1.6f, 0.3f, 0.35f, sr, static_cast<float>(n.gate));
        float carrier = 0, mod = 0, tine = 0;
        float index = 1.4f + 1.0f * n.velocity;
        const float indexFall = Fall(0.35f, sr);
        float tineAmp = 0.22f * n.velocity;
        const float tineFall = Fall(0.25f, sr);
        // Softer and darker at the bottom, as a real instrument.
        const float keyScale = std::clamp((n.midi - 40.0f) / 40.0f, 0.3f, 1.0f);
        Voice(out, env, 0.55f + 0.45f * n.velocity, [&](std::size_t) {
            Advance(mod, n.hz / sr);
            Advance(carrier, n.hz / sr);
            Advance(tine, n.hz * 7.0f / sr);
            // The index is in radians but phases are in cycles, hence the division. The 0.12 keeps
            // a little colour once the index has faded. The sum passed to SinCycles can lie
            // outside [0, 1).
            const float pm = (index * keyScale + 0.12f) * SinCycles(mod) / kx::dsp::kTwoPi;
            const float s = SinCycles(carrier + pm) + tineAmp * SinCycles(tine);
            index *= indexFall;
            tineAmp *= tineFall;
            return s;
        });
    };
}

Instruments::Instrument Instruments::SoftBass() {
    return [](std::span<float> out, const NoteRender& n) {
        const float sr = n.sampleRate;
        Envelope env(0.006f, 0.5f, 0.6f, 0.09f, sr, static_cast<float>(n.gate));
        Oscillator tri(Wave::Triangle), sine(Wave::Sine);
        Svf lp(Svf::Mode::LowPass);
        // The cutoff does not follow the pitch, so higher notes come out rounder.
        lp.Set(650, 0.8f, sr);
        Voice(out, env, n.velocity,
              [&](std::size_t) { return lp.Process(0.6f * tri.Next(n.hz, sr) + 0.6f * sine.Next(n.hz, sr)); });
    };
}

Instruments::Instrument Instruments::PluckBass() {
    return [](std::span<float> out, const NoteRender& n) {
        const float sr = n.sampleRate;
        Envelope env(0.002f, 0.18f, 0.65f, 0.05f, sr, static_cast<float>(n.gate));
        Oscillator saw(Wave::Saw), sq(Wave::Square, 0.25f), sub(Wave::Sine);
        Svf lp(Svf::Mode::LowPass);
        float sweep = 1;
        const float sweepFall = Fall(0.08f, sr);
        Voice(out, env, n.velocity, [&](std::size_t i) {
            // Harder notes open the filter wider: from 2620 Hz at velocity 1 and 2020 Hz at 0.5,
            // both closing toward 220 Hz. The sweep itself moves every sample, so its time does
            // not depend on how often the filter is set.
            if ((i & 7) == 0) lp.Set(220.0f + 2400.0f * sweep * (0.5f + 0.5f * n.velocity), 1.3f, sr);
            sweep *= sweepFall;
            const float s = lp.Process(0.5f * saw.Next(n.hz, sr) + 0.3f * sq.Next(n.hz * 1.003f, sr));
            // The sub, an octave down, joins after the filter and the clipper, so the low end
            // stays steady while the pluck changes.
            return kx::dsp::SoftClip(s * 1.6f) * 0.7f + 0.45f * sub.Next(n.hz * 0.5f, sr);
        });
    };
}

Instruments::Instrument Instruments::Pad() {
    return [](std::span<float> out, const NoteRender& n) {
        const float sr = n.sampleRate;
        Envelope env(0.09f, 0.5f, 0.75f, 0.4f, sr, static_cast<float>(n.gate));
        Oscillator a(Wave::Saw, 0.0f), b(Wave::Saw, 0.33f), c(Wave::Saw, 0.66f);
        // Nine cents up and down. At 440 Hz the two saws run near 442.3 and 437.7 Hz and beat
        // about 4.6 times a second, which gives the slow movement.
        const float up = std::exp2(9.0f / 1200.0f), down = std::exp2(-9.0f / 1200.0f);
        Svf lp(Svf::Mode::LowPass);
        lp.Set(1700, 0.7f, sr);
        Voice(out, env, n.velocity, [&](std::size_t) {
            const float s = a.Next(n.hz * up, sr) + b.Next(n.hz * down, sr) + 0.5f * c.Next(n.hz * 2.0f, sr);
            // The weights add up to 2.5, so 0.4 brings the sum of full-scale saws back to about 1.
            return lp.Process(s) * 0.4f;
        });
    };
}

// A plucked note that ignores the gate: its length comes from the 90 ms fall, and the rest of the
// span is for the echo.
Instruments::Instrument Instruments::Arp(float echoSeconds) {
    return [echoSeconds](std::span<float> out, const NoteRender& n) {
        const float sr = n.sampleRate;
        Oscillator p(Wave::Pulse), s(Wave::Saw);
        p.SetPulseWidth(0.3f);
        Svf lp(Svf::Mode::LowPass);
        float amp = 1, sweep = 1;
        const float ampFall = Fall(0.09f, sr), sweepFall = Fall(0.06f, sr);
        // After 0.6 s the fall has reached about 0.1 percent, so the rest of the dry note is
        // skipped. The echo below still runs over the whole span.
        const std::size_t dry = std::min(out.size(), static_cast<std::size_t>(0.6f * sr));
        for (std::size_t i = 0; i < dry; ++i) {
            if ((i & 7) == 0) lp.Set(700.0f + 3800.0f * sweep, 1.2f, sr);
            sweep *= sweepFall;
            const float a = FadeIn(i, 0.001f, sr);
            out[i] += lp.Process(0.6f * p.Next(n.hz, sr) + 0.3f * s.Next(n.hz * 1.004f, sr)) * amp * a * n.velocity;
            amp *= ampFall;
        }
        EchoInPlace(out, echoSeconds, 0.35f, 0.4f, sr);
    };
}

Instruments::Instrument Instruments::Lead(float echoSeconds) {
    return [echoSeconds](std::span<float> out, const NoteRender& n) {
        const float sr = n.sampleRate;
        Envelope env(0.008f, 0.2f, 0.7f, 0.12f, sr, static_cast<float>(n.gate));
        Oscillator a(Wave::Saw), b(Wave::Square, 0.5f);
        Svf lp(Svf::Mode::LowPass);
        lp.Set(3000, 0.9f, sr);
        for (std::size_t i = 0; i < out.size(); ++i) {
            const float t = static_cast<float>(i) / sr;
            float hz = n.hz;
            // Vibrato starts at 0.16 s with no depth and reaches 18 cents at about 0.49 s, so the
            // pitch does not jump when it sets in.
            if (t > 0.16f) hz *= std::exp2(std::min(1.0f, (t - 0.16f) * 3) * 18.0f / 1200.0f * SinCycles(t * 5.5f));
            const float s = 0.55f * a.Next(hz, sr) + 0.3f * b.Next(hz * 1.005f, sr);
            const float e = env.Next();
            out[i] += lp.Process(s) * e * n.velocity;
            // Both conditions must hold before the dry part stops; the echo still covers the full
            // span.
            if (env.done() && t > n.gate + 0.2) break;
        }
        EchoInPlace(out, echoSeconds, 0.3f, 0.28f, sr);
    };
}

// The modulator runs at 3.5 times the pitch, which puts partials between the harmonics and makes
// the tone metallic. The gate is ignored, so the note rings until it fades or the span ends.
Instruments::Instrument Instruments::Bell() {
    return [](std::span<float> out, const NoteRender& n) {
        const float sr = n.sampleRate;
        float car = 0, mod = 0, amp = 1, index = 1.6f + n.velocity;
        const float ampFall = Fall(0.45f, sr), indexFall = Fall(0.12f, sr);
        for (std::size_t i = 0; i < out.size(); ++i) {
            Advance(car, n.hz / sr);
            Advance(mod, n.hz * 3.5f / sr);
            const float a = FadeIn(i, 0.001f, sr);
            // The unmodulated carrier keeps the pitch clear under the bright strike, and the
            // weights 0.7 and 0.3 keep the sum within 1. The index fades faster than the level, so
            // the ring ends nearly pure.
            const float s = SinCycles(car + index * SinCycles(mod) / kx::dsp::kTwoPi) * 0.7f + 0.3f * SinCycles(car);
            out[i] += s * amp * a * n.velocity;
            amp *= ampFall;
            index *= indexFall;
        }
    };
}

// A sine with a short overtone near the fourth harmonic for the knock. Like the bell, it ignores
// the gate.
Instruments::Instrument Instruments::Mallet() {
    return [](std::span<float> out, const NoteRender& n) {
        const float sr = n.sampleRate;
        float p1 = 0, p4 = 0, amp = 1, over = 0.5f;
        const float ampFall = Fall(0.22f, sr), overFall = Fall(0.03f, sr);
        for (std::size_t i = 0; i < out.size(); ++i) {
            Advance(p1, n.hz / sr);
            Advance(p4, n.hz * 3.93f / sr);
            const float a = FadeIn(i, 0.0015f, sr);
            // The overtone is scaled by `amp` as well as `over`, so it really fades in about 26
            // ms, not 30. The start can reach 1.5 times the velocity before the fade-in is
            // counted.
            out[i] += (SinCycles(p1) + over * SinCycles(p4)) * amp * a * n.velocity;
            amp *= ampFall;
            over *= overFall;
        }
    };
}

#pragma once
// The building blocks the clip recipes are written in: a tone (oscillator with glide, vibrato,
// detune, FM and a swept low-pass under an ADSR), a noise hit (swept state-variable filter under
// a percussive envelope), an FM bell, room and echo, and the mastering every cue goes through.
// Times are seconds from the start of the buffer, frequencies Hz, gains linear.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/synth/Oscillator.h"
#include "engine/audio/synth/SampleBuffer.h"
#include "engine/audio/synth/Svf.h"

namespace kx {
class AudioClip;
}

class SynthKit {
public:
    static constexpr int kRate = 44100;
    using Wave = kx::dsp::Oscillator::Wave;

    // The recipes fill these with designated initializers, which must follow the member order.
    struct Tone {
        double at = 0;
        float hz = 440;
        float hzEnd = 0;      // 0: no glide
        float glide = 0.05f;  // seconds of the glide
        bool drop = false;    // glide shape: false = even in pitch, true = fast drop then settle
        Wave wave = Wave::Sine;
        float pulseWidth = 0.5f;
        float attack = 0.002f, decay = 0.1f, sustain = 0.0f, release = 0.08f;
        float gate = 0;  // seconds held before release; 0 = attack + decay
        float gain = 1;
        float detuneCents = 0;  // a second oscillator this far up, mixed at half level
        float vibratoCents = 0, vibratoHz = 5.5f, vibratoDelay = 0.1f;
        float fmRatio = 0, fmIndex = 0, fmDecay = 0.2f;  // sine phase modulation, index falls over fmDecay
        float lowpass = 0;                               // 0: open
        float lowpassEnd = 0;                            // 0: no sweep
        float lowpassTime = 0.1f;
        float q = 0.7f;

        // This tone `ratio` times higher, its glide's end too: a layer an octave under or a fifth over it.
        constexpr Tone Transposed(float ratio) const {
            Tone t = *this;
            t.hz *= ratio;
            t.hzEnd *= ratio;
            return t;
        }
    };
    // Its band (filter and sweep) first, then its envelope, as a Tone gives its pitch first.
    struct NoiseHit {
        double at = 0;
        kx::dsp::Svf::Mode mode = kx::dsp::Svf::Mode::BandPass;
        float hz = 2000, hzEnd = 0, sweep = 0.1f;
        float q = 0.8f;
        float attack = 0.0005f;
        float hold = 0;       // seconds at full level before the decay
        float decay = 0.05f;  // 60 dB fall
        float gain = 1;
        bool pink = false;
        std::uint32_t seed = 7;
    };

    static kx::dsp::SampleBuffer Mono(double seconds) { return kx::dsp::SampleBuffer::Seconds(1, kRate, seconds); }

    static void AddTone(kx::dsp::SampleBuffer& out, const Tone& tone);
    static void AddNoise(kx::dsp::SampleBuffer& out, const NoiseHit& hit);
    // A struck metal bar: FM with a non-integer ratio whose brightness dies faster than the tone.
    static void AddBell(kx::dsp::SampleBuffer& out, double at, float hz, float decay, float gain, float bright = 1.0f);
    // A mallet-like sine blip with a touch of the octave: the soft musical click of the UI.
    static void AddPluck(kx::dsp::SampleBuffer& out, double at, float hz, float decay, float gain);

    // Effects in place (mono buffers): a small room, a feedback echo, a tanh-like drive.
    static void Room(kx::dsp::SampleBuffer& buffer, float size, float damping, float wet);
    static void Echo(kx::dsp::SampleBuffer& buffer, float seconds, float feedback, float mix, float dampHz = 4000);
    static void Drive(kx::dsp::SampleBuffer& buffer, float drive);
    static void HighPass(kx::dsp::SampleBuffer& buffer, float hz);
    static void LowPass(kx::dsp::SampleBuffer& buffer, float hz);

    // Mastering of a cue: DC removed, silent tail cut, loudness set to `loudness` (see
    // SampleBuffer::Loudness) with at most 5 dB of limiting, peaks held below -1 dBFS, a 1.5 ms
    // fade in and a short fade out, so the clip starts and ends at zero.
    static std::shared_ptr<kx::AudioClip> MasterCue(kx::dsp::SampleBuffer buffer, const std::string& name,
                                                    float loudness);
    static constexpr float kCeilingDb = -1.1f;
};

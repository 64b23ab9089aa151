#pragma once
// A band-limited oscillator: sine, triangle, saw, square and pulse. The steps of saw, square and
// pulse are smoothed with PolyBLEP and the corners of the triangle with PolyBLAMP, so high notes
// and fast sweeps do not alias into harsh tones. Output is -1..1 (slight overshoot near steps).
// Frequency is given per sample (cycles per sample = Hz / sample rate), so sweeps are free.
#include "engine/audio/synth/DspMath.h"

namespace kx::dsp {

class Oscillator {
public:
    enum class Wave { Sine, Triangle, Saw, Square, Pulse };

    explicit Oscillator(Wave wave = Wave::Sine, float phase = 0.0f) : wave_(wave), phase_(Wrap01(phase)) {}

    void SetWave(Wave wave) { wave_ = wave; }
    // Duty cycle of Pulse, 0.05..0.95.
    void SetPulseWidth(float width) { width_ = width < 0.05f ? 0.05f : (width > 0.95f ? 0.95f : width); }
    void SetPhase(float phase) { phase_ = Wrap01(phase); }
    float phase() const { return phase_; }

    // One sample at `hz` for a `sampleRate`; `phaseMod` (cycles) shifts the phase (FM / PM).
    float Next(float hz, float sampleRate, float phaseMod = 0.0f) {
        float dt = hz / sampleRate;
        if (dt < 0) dt = -dt;
        if (dt > 0.49f) dt = 0.49f;
        float out;
        switch (wave_) {
            case Wave::Sine:
                out = SinCycles(phase_ + phaseMod);
                break;
            case Wave::Triangle:
                out = Triangle(Wrap01(phase_ + phaseMod), dt);
                break;
            case Wave::Saw:
                out = Saw(Wrap01(phase_ + phaseMod), dt);
                break;
            case Wave::Square:
                out = Pulse(Wrap01(phase_ + phaseMod), dt, 0.5f);
                break;
            case Wave::Pulse:
            default:
                out = Pulse(Wrap01(phase_ + phaseMod), dt, width_);
                break;
        }
        phase_ += dt;
        if (phase_ >= 1.0f) phase_ -= 1.0f;
        return out;
    }

    static float Blep(float t, float dt) {
        if (t < dt) {
            t /= dt;
            return t + t - t * t - 1.0f;
        }
        if (t > 1.0f - dt) {
            t = (t - 1.0f) / dt;
            return t * t + t + t + 1.0f;
        }
        return 0.0f;
    }
    static float Blamp(float t, float dt) {
        if (t < dt) {
            t = t / dt - 1.0f;
            return -t * t * t / 3.0f;
        }
        if (t > 1.0f - dt) {
            t = (t - 1.0f) / dt + 1.0f;
            return t * t * t / 3.0f;
        }
        return 0.0f;
    }
    static float Saw(float t, float dt) { return 2.0f * t - 1.0f - Blep(t, dt); }
    static float Pulse(float t, float dt, float width) {
        float v = t < width ? 1.0f : -1.0f;
        v += Blep(t, dt);
        v -= Blep(Wrap01(t - width), dt);
        return v;
    }
    // Rises from -1 at phase 0 to 1 at 0.5 and back.
    static float Triangle(float t, float dt) {
        float v = t < 0.5f ? 4.0f * t - 1.0f : 3.0f - 4.0f * t;
        v += 4.0f * dt * Blamp(t, dt);
        v -= 4.0f * dt * Blamp(Wrap01(t - 0.5f), dt);
        return v;
    }

private:
    Wave wave_;
    float phase_;
    float width_ = 0.5f;
};

}  // namespace kx::dsp

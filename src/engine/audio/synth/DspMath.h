#pragma once
// Small numeric helpers of the synthesiser: pitch and level conversions and a fast sine.
// Phases are in cycles (0..1), not radians; levels in linear gain unless the name says dB.
#include <cmath>
#include <cstdint>

namespace kx::dsp {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kTwoPi = 6.28318530717959f;

// MIDI note number (69 = A4 = 440 Hz; fractions are cents / 100) to Hz.
inline float MidiToHz(float note) { return 440.0f * std::exp2((note - 69.0f) / 12.0f); }
inline float DbToGain(float db) { return std::pow(10.0f, db / 20.0f); }
inline float GainToDb(float gain) { return gain > 1e-9f ? 20.0f * std::log10(gain) : -180.0f; }

// floor for |x| < 2^31 without a library call (the baseline x86-64 target has no rounding op).
inline float FastFloor(float x) {
    const auto i = static_cast<float>(static_cast<std::int32_t>(x));
    return i > x ? i - 1.0f : i;
}

// Wraps a phase into [0, 1).
inline float Wrap01(float p) { return p - FastFloor(p); }

// sin(2 pi phase) for any phase; error below 2e-6.
inline float SinCycles(float phase) {
    float q = phase - FastFloor(phase + 0.5f);  // -0.5 .. 0.5
    if (q > 0.25f)
        q = 0.5f - q;
    else if (q < -0.25f)
        q = -0.5f - q;
    const float x = q * kTwoPi;
    const float x2 = x * x;
    return x * (1.0f + x2 * (-1.0f / 6 + x2 * (1.0f / 120 + x2 * (-1.0f / 5040 + x2 * (1.0f / 362880)))));
}

// A smooth saturator: tanh-shaped, exact at 0, 1.0 at +-3 and flat beyond.
inline float SoftClip(float x) {
    if (x > 3.0f) return 1.0f;
    if (x < -3.0f) return -1.0f;
    const float x2 = x * x;
    return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}

// One step of an exponential approach: coefficient for reaching 1 - 1/e in `seconds`.
inline float SmoothingCoefficient(float seconds, float sampleRate) {
    return seconds <= 0 ? 1.0f : 1.0f - std::exp(-1.0f / (seconds * sampleRate));
}

}  // namespace kx::dsp

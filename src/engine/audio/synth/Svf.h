#pragma once
// A state-variable filter (trapezoidal, stable under fast cutoff changes): the filter to sweep.
// Cutoff in Hz (clamped below Nyquist), resonance q (0.5 soft .. 10 ringing).
#include <cmath>

namespace kx::dsp {

class Svf {
public:
    enum class Mode { LowPass, HighPass, BandPass };

    explicit Svf(Mode mode = Mode::LowPass) : mode_(mode) {}
    void SetMode(Mode mode) { mode_ = mode; }
    void Set(float hz, float q, float sampleRate) {
        float w = hz / sampleRate;
        w = w < 1e-5f ? 1e-5f : (w > 0.45f ? 0.45f : w);
        g_ = std::tan(3.14159265f * w);
        k_ = 1.0f / (q < 0.3f ? 0.3f : q);
        a1_ = 1.0f / (1.0f + g_ * (g_ + k_));
    }
    float Process(float x) {
        const float v3 = x - ic2_;
        const float v1 = a1_ * ic1_ + g_ * a1_ * v3;
        const float v2 = ic2_ + g_ * v1;
        ic1_ = 2 * v1 - ic1_;
        ic2_ = 2 * v2 - ic2_;
        switch (mode_) {
            case Mode::LowPass:
                return v2;
            case Mode::BandPass:
                return v1;
            case Mode::HighPass:
            default:
                return x - k_ * v1 - v2;
        }
    }
    void Reset() { ic1_ = ic2_ = 0; }

private:
    Mode mode_;
    float g_ = 0.1f, k_ = 1.41f, a1_ = 0.9f;
    float ic1_ = 0, ic2_ = 0;
};

}  // namespace kx::dsp

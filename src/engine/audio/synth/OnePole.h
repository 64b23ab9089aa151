#pragma once
// First-order low-pass and high-pass (6 dB per octave): gentle tone shaping and DC removal.
#include <cmath>

namespace kx::dsp {

class OnePole {
public:
    OnePole() = default;
    OnePole(float hz, float sampleRate) { Set(hz, sampleRate); }
    void Set(float hz, float sampleRate) {
        const float w = hz / sampleRate;
        a_ = std::exp(-6.28318530718f * (w < 0.49f ? w : 0.49f));
    }
    float LowPass(float x) {
        z_ = x + a_ * (z_ - x);
        return z_;
    }
    float HighPass(float x) { return x - LowPass(x); }
    void Reset(float value = 0) { z_ = value; }

private:
    float a_ = 0;
    float z_ = 0;
};

}  // namespace kx::dsp

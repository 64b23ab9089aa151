#pragma once
// A second-order filter (the common cookbook shapes), transposed direct form II.
// Frequencies in Hz; q is the quality (0.707 = Butterworth); gainDb only for Peak and shelves.
// For a sweep, call Set every few samples (it costs a sine and a cosine), or use Svf.
namespace kx::dsp {

class Biquad {
public:
    enum class Type { LowPass, HighPass, BandPass, Notch, Peak, LowShelf, HighShelf };

    Biquad() = default;
    Biquad(Type type, float hz, float q, float sampleRate, float gainDb = 0) { Set(type, hz, q, sampleRate, gainDb); }

    void Set(Type type, float hz, float q, float sampleRate, float gainDb = 0);
    float Process(float x) {
        const float y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return y;
    }
    void Reset() { z1_ = z2_ = 0; }

private:
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float z1_ = 0, z2_ = 0;
};

}  // namespace kx::dsp

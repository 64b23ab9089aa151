#pragma once
// Seeded noise for synthesis: the same seed gives the same sound on every build. Its own
// generator, so recipes never disturb the game's Random.
#include <cstdint>

namespace kx::dsp {

class Noise {
public:
    explicit Noise(std::uint32_t seed = 1) : s_(seed ? seed : 0x9E3779B9u) {}

    std::uint32_t NextUInt() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return s_;
    }
    // Uniform in [0, 1).
    float Unit() { return static_cast<float>(NextUInt() >> 8) * (1.0f / 16777216.0f); }
    // White noise, uniform in [-1, 1).
    float White() { return static_cast<float>(static_cast<std::int32_t>(NextUInt())) * (1.0f / 2147483648.0f); }
    // Pink (-3 dB per octave) noise, about the loudness of White (filter after P. Kellet).
    float Pink() {
        const float w = White();
        b0_ = 0.99765f * b0_ + w * 0.0990460f;
        b1_ = 0.96300f * b1_ + w * 0.2965164f;
        b2_ = 0.57000f * b2_ + w * 1.0526913f;
        return (b0_ + b1_ + b2_ + w * 0.1848f) * 0.25f;
    }
    // Brown (-6 dB per octave) noise, leaky so it never drifts away.
    float Brown() {
        br_ = 0.995f * br_ + 0.0998f * White();
        return br_ * 3.0f;
    }

private:
    std::uint32_t s_;
    float b0_ = 0, b1_ = 0, b2_ = 0, br_ = 0;
};

}  // namespace kx::dsp

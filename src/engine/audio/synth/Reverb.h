#pragma once
// A small stereo room: four damped combs and two all-passes per side, the right side tuned a
// little apart for width. Mono in, stereo out (wet only). Size 0..1 (decay), damping 0..1
// (1 = dark), width 0..1.
#include <array>
#include <vector>

namespace kx::dsp {

class Reverb {
public:
    explicit Reverb(float sampleRate);
    void Set(float size, float damping, float width);
    void Process(float in, float& left, float& right);
    void Reset();

private:
    struct Comb {
        std::vector<float> buf;
        std::size_t pos = 0;
        float store = 0;
        float Process(float x, float feedback, float damp) {
            const float out = buf[pos];
            store = out * (1 - damp) + store * damp;
            buf[pos] = x + store * feedback;
            if (++pos == buf.size()) pos = 0;
            return out;
        }
    };
    struct Allpass {
        std::vector<float> buf;
        std::size_t pos = 0;
        float Process(float x) {
            const float b = buf[pos];
            buf[pos] = x + b * 0.5f;
            if (++pos == buf.size()) pos = 0;
            return b - x;
        }
    };
    std::array<Comb, 4> combL_, combR_;
    std::array<Allpass, 2> apL_, apR_;
    float feedback_ = 0.8f;
    float damp_ = 0.3f;
    float wet1_ = 1, wet2_ = 0;
};

}  // namespace kx::dsp

#pragma once
// A feedback echo: the delayed signal is fed back through a low-pass (each repeat darker).
// Delay in seconds (up to the maximum given at construction), feedback 0..0.95.
#include <vector>

#include "engine/audio/synth/OnePole.h"

namespace kx::dsp {

class DelayLine {
public:
    DelayLine(float maxSeconds, float sampleRate);
    void Set(float seconds, float feedback, float dampHz);
    // Returns only the echoes (add them to the dry signal with a mix gain).
    float Process(float x) {
        const std::size_t n = buffer_.size();
        std::size_t read = write_ + n - delay_;
        if (read >= n) read -= n;
        const float echo = buffer_[read];
        buffer_[write_] = x + damp_.LowPass(echo) * feedback_;
        if (++write_ == n) write_ = 0;
        return echo;
    }
    void Reset();

private:
    std::vector<float> buffer_;
    std::size_t write_ = 0;
    std::size_t delay_ = 1;
    float feedback_ = 0.3f;
    float sampleRate_;
    OnePole damp_;
};

}  // namespace kx::dsp

/*
 * Sizes, tunes and clears the echo's ring buffer, which Process reads and writes for each sample.
 */
#include "engine/audio/synth/DelayLine.h"

#include <algorithm>

namespace kx::dsp {

DelayLine::DelayLine(float maxSeconds, float sampleRate)
    : buffer_(static_cast<std::size_t>(std::max(2.0f, maxSeconds * sampleRate + 2.0f)), 0.0f), sampleRate_(sampleRate) {
    damp_.Set(6000.0f, sampleRate);
}

void DelayLine::Set(float seconds, float feedback, float dampHz) {
    // Keeping the delay from 1 to size - 1 means Process wraps its read index at most once.
    const auto d = static_cast<std::size_t>(std::max(1.0f, seconds * sampleRate_));
    delay_ = std::min(d, buffer_.size() - 1);
    feedback_ = std::clamp(feedback, 0.0f, 0.95f);
    damp_.Set(dampHz, sampleRate_);
}

void DelayLine::Reset() {
    std::fill(buffer_.begin(), buffer_.end(), 0.0f);
    write_ = 0;
    damp_.Reset();
}

}  // namespace kx::dsp

/*
 * Turns elapsed time into the pulse that begins now. Start stores a cleaned copy of the pattern,
 * and Advance counts wait_ down and moves next_ past each pulse that has come due.
 */
#include "engine/services/haptics/HapticsSequence.h"

#include <algorithm>

namespace kx {
namespace {

// NaN is the one value unequal to itself, and clamp alone would let it through.
float Sane(float v, float hi) { return v == v ? std::clamp(v, 0.0f, hi) : 0.0f; }

}  // namespace

void HapticsSequence::Start(const HapticPattern& pattern) {
    pattern_ = HapticPattern{};
    pattern_.count = std::clamp(pattern.count, 0, HapticPattern::kMaxPulses);
    for (int i = 0; i < pattern_.count; ++i) {
        const HapticPulse& in = pattern.pulses[static_cast<std::size_t>(i)];
        HapticPulse& out = pattern_.pulses[static_cast<std::size_t>(i)];
        out.low = Sane(in.low, 1.0f);
        out.high = Sane(in.high, 1.0f);
        out.seconds = Sane(in.seconds, kMaxSeconds);
        out.gap = Sane(in.gap, kMaxSeconds);
    }
    next_ = 0;
    wait_ = 0;
}

const HapticPulse* HapticsSequence::Advance(float seconds) {
    if (!pending()) return nullptr;
    wait_ -= Sane(seconds, 1e9f);
    const HapticPulse* due = nullptr;
    while (pending() && wait_ <= 0) {
        due = &pattern_.pulses[static_cast<std::size_t>(next_++)];
        // Adding to wait_ keeps the overshoot, so late frames do not stretch the pattern: 0.05 s
        // late, a pulse taking 0.2 s with its gap leaves 0.15 s to wait.
        wait_ += static_cast<double>(due->seconds) + due->gap;
    }
    return due;
}

void HapticsSequence::Clear() {
    pattern_ = HapticPattern{};
    next_ = 0;
    wait_ = 0;
}

}  // namespace kx

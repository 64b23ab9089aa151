#pragma once
// Walks a HapticPattern in time: says which pulse begins when. No device, no clock of its own:
// the caller feeds the real seconds that passed, so the timing is exact in tests.
//
//   seq.Start(pattern);
//   if (const HapticPulse* p = seq.Advance(0)) Buzz(*p);      // the first pulse, at once
//   ... each frame: if (const HapticPulse* p = seq.Advance(dt)) Buzz(*p);
//
// Pulses are sanitised on Start: strengths clamped to 0..1, lengths to 0..kMaxSeconds, NaN read
// as 0, the count to 0..kMaxPulses. When a long frame passes several starts, only the latest
// pulse is returned (a late buzz is worse than a skipped one).
#include "engine/services/haptics/Haptics.h"

namespace kx {

class HapticsSequence {
public:
    // The longest buzz or gap honoured, in seconds.
    static constexpr float kMaxSeconds = 2.0f;

    void Start(const HapticPattern& pattern);
    // Advances `seconds` (negative or NaN reads as 0) and returns the pulse that begins now, or
    // null. The pointer stays valid until the next Start.
    const HapticPulse* Advance(float seconds);
    void Clear();
    // Pulses still to begin.
    bool pending() const { return next_ < pattern_.count; }

private:
    HapticPattern pattern_{};
    int next_ = 0;
    double wait_ = 0;  // seconds until pulse next_ begins
};

}  // namespace kx

#pragma once
// Haptic feedback as the engine plays it: short patterns of buzzes. The game maps its own kinds
// (impacts, notifications) to patterns; code takes an IHaptics& so tests can use HapticsFake.
// Main thread only.
#include <array>

namespace kx {

// One buzz. Strengths are 0..1 for the two motors of a gamepad: `low` drives the heavy,
// low-frequency one (a thump), `high` the light, high-frequency one (a tick). Lengths are real
// seconds; `gap` is the stillness after the buzz, before the next pulse of the pattern.
struct HapticPulse {
    float low = 0;
    float high = 0;
    float seconds = 0;
    float gap = 0;
};

// Up to kMaxPulses buzzes played one after another. An empty pattern plays nothing.
struct HapticPattern {
    static constexpr int kMaxPulses = 4;
    std::array<HapticPulse, kMaxPulses> pulses{};
    int count = 0;
};

class IHaptics {
public:
    virtual ~IHaptics() = default;
    // True when feedback can be felt right now (on the desktop: a rumble-capable gamepad is
    // connected). The answer may change as devices come and go.
    virtual bool IsSupported() = 0;
    // Starts `pattern`, replacing one still playing. Does nothing when unsupported.
    virtual void Play(const HapticPattern& pattern) = 0;
};

}  // namespace kx

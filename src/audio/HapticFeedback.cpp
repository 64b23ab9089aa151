#include "audio/HapticFeedback.h"

#include <cstddef>
#include <initializer_list>

#include "engine/core/Engine.h"
#include "engine/services/haptics/HapticsGamepad.h"

namespace {

kx::HapticsGamepad& Gamepad() {
    // Never destroyed: the engine loop keeps a pointer to it until the process ends.
    static kx::HapticsGamepad* pad = new kx::HapticsGamepad();
    return *pad;
}

kx::HapticPattern Pattern(std::initializer_list<kx::HapticPulse> pulses) {
    kx::HapticPattern p;
    for (const kx::HapticPulse& pulse : pulses) {
        if (p.count == kx::HapticPattern::kMaxPulses) break;
        p.pulses[static_cast<std::size_t>(p.count++)] = pulse;
    }
    return p;
}

}  // namespace

void HapticFeedback::HookReset() {
    static const bool hooked = (kx::Engine::AddResetHook([] { service_ = nullptr; }), true);
    (void)hooked;
}

void HapticFeedback::SetService(kx::IHaptics* service) {
    HookReset();
    service_ = service;
}

kx::IHaptics& HapticFeedback::service() { return service_ != nullptr ? *service_ : Gamepad(); }

bool HapticFeedback::IsSupported() { return service().IsSupported(); }

// Impacts are single taps: a tick for Light, a knock for Medium, a thump for Heavy. The heavy motor
// carries the weight; the light one gives the edge.
kx::HapticPattern HapticFeedback::PatternOf(TapticImpact kind) {
    switch (kind) {
        case TapticImpact::Light:
            return Pattern({{0.00f, 0.35f, 0.035f, 0}});
        case TapticImpact::Medium:
            return Pattern({{0.35f, 0.55f, 0.060f, 0}});
        case TapticImpact::Heavy:
            return Pattern({{0.85f, 0.60f, 0.095f, 0}});
        case TapticImpact::None:
            break;
    }
    return {};
}

// Notifications are short rhythms: Success rises in two taps, Warning is a firm tap and a softer
// echo, Error three hard knocks.
kx::HapticPattern HapticFeedback::PatternOf(TapticNotification kind) {
    switch (kind) {
        case TapticNotification::Success:
            return Pattern({{0.15f, 0.40f, 0.050f, 0.070f}, {0.40f, 0.75f, 0.070f, 0}});
        case TapticNotification::Warning:
            return Pattern({{0.55f, 0.55f, 0.080f, 0.090f}, {0.30f, 0.35f, 0.060f, 0}});
        case TapticNotification::Error:
            return Pattern({{0.75f, 0.70f, 0.060f, 0.060f}, {0.70f, 0.65f, 0.060f, 0.060f}, {0.80f, 0.75f, 0.090f, 0}});
    }
    return {};
}

void HapticFeedback::Impact(TapticImpact kind) {
    const kx::HapticPattern p = PatternOf(kind);
    if (p.count > 0) service().Play(p);
}

void HapticFeedback::Notification(TapticNotification kind) {
    const kx::HapticPattern p = PatternOf(kind);
    if (p.count > 0) service().Play(p);
}

void HapticFeedback::Shot(TapticImpact kind, bool vibroMuted) {
    if (!vibroMuted) Impact(kind);
}

void HapticFeedback::EmptyClick() { Notification(TapticNotification::Warning); }

void HapticFeedback::VibrationSwitchedOn() { Impact(TapticImpact::Medium); }

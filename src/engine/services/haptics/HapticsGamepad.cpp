/*
 * Plays haptic patterns as rumble on the game controllers that are already open. Play starts the
 * first pulse at once, and FrameBegin feeds real frame time to the sequence and starts the later
 * ones. The pads are looked up anew for each pulse, so one plugged in mid-pattern joins at the
 * next pulse.
 */
#include "engine/services/haptics/HapticsGamepad.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

namespace kx {
namespace {

// Calls `f` with every open game controller that has rumble motors. Pads are found, never opened.
template <class F>
void ForEachRumblePad(F&& f) {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return;
    const int n = SDL_NumJoysticks();
    for (int i = 0; i < n; ++i) {
        if (!SDL_IsGameController(i)) continue;
        // The loop counts device indexes, but open pads are looked up by instance id. The result
        // is null for a pad nobody has opened.
        SDL_GameController* pad = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
        if (pad != nullptr && SDL_GameControllerHasRumble(pad) == SDL_TRUE) f(pad);
    }
}

// Maps 0..1 onto SDL's 16-bit range: 0.5 gives 32768. Larger values would not fit, so callers pass
// strengths already clamped by HapticsSequence::Start.
Uint16 Motor(float strength) { return static_cast<Uint16>(std::lround(strength * 65535.0f)); }

}  // namespace

HapticsGamepad::HapticsGamepad() { Engine::AddSubsystem(this); }
HapticsGamepad::~HapticsGamepad() { Engine::RemoveSubsystem(this); }

int HapticsGamepad::RumblePadCount() {
    int n = 0;
    ForEachRumblePad([&n](SDL_GameController*) { ++n; });
    return n;
}

bool HapticsGamepad::IsSupported() { return RumblePadCount() > 0; }

void HapticsGamepad::Rumble(const HapticPulse& pulse) {
    // SDL ends the rumble by itself after the pulse's length; 0 ms would mean "until told".
    const Uint32 ms = static_cast<Uint32>(std::max(1L, std::lround(pulse.seconds * 1000.0f)));
    ForEachRumblePad(
        [&](SDL_GameController* pad) { SDL_GameControllerRumble(pad, Motor(pulse.low), Motor(pulse.high), ms); });
}

void HapticsGamepad::Play(const HapticPattern& pattern) {
    if (!IsSupported()) {
        // Drops the older pattern too, so its remaining pulses cannot start later if a pad
        // appears.
        sequence_.Clear();
        return;
    }
    sequence_.Start(pattern);
    if (const HapticPulse* first = sequence_.Advance(0)) Rumble(*first);
}

void HapticsGamepad::FrameBegin() {
    if (!sequence_.pending()) return;
    if (const HapticPulse* pulse = sequence_.Advance(Time::unscaledDeltaTime())) Rumble(*pulse);
}

void HapticsGamepad::Reset() {
    sequence_.Clear();
    ForEachRumblePad([](SDL_GameController* pad) { SDL_GameControllerRumble(pad, 0, 0, 0); });
}

}  // namespace kx

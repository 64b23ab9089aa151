#pragma once
// The haptics the game asks for, by kind, on the engine's haptics service (gamepad rumble by
// default; tests hand in a HapticsFake). Main thread only.
//
// The rules of the callers live here so they hold everywhere:
// - Shot: an impact of the gun's kind, nothing while the run's vibration mute is set.
// - EmptyClick: the Warning notification, whatever the vibration mute says.
// - VibrationSwitchedOn: a Medium impact, the settings' confirmation.
#include "audio/TapticImpact.h"
#include "audio/TapticNotification.h"
#include "engine/services/haptics/Haptics.h"

class HapticFeedback {
public:
    // The service used from now on; null goes back to the gamepad service. An engine reset also
    // goes back to it. What is given must outlive its use.
    static void SetService(kx::IHaptics* service);
    static kx::IHaptics& service();

    // The support test (the profile's first run uses it for the vibration mute).
    static bool IsSupported();

    // None plays nothing; a value outside the enumeration plays nothing either.
    static void Impact(TapticImpact kind);
    static void Notification(TapticNotification kind);

    static void Shot(TapticImpact kind, bool vibroMuted);
    static void EmptyClick();
    static void VibrationSwitchedOn();

    // How each kind feels: pulse strengths and lengths (empty for None and unknown values).
    static kx::HapticPattern PatternOf(TapticImpact kind);
    static kx::HapticPattern PatternOf(TapticNotification kind);

private:
    static void HookReset();
    static inline kx::IHaptics* service_ = nullptr;
};

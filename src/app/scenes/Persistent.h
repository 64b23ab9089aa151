#pragma once
// The services every game scene relies on, made once per world and kept across scene loads:
// the cover (GlobalSplash on its own top canvas), the player profile and the audio controller
// with the synthesised cues. Call from a scene builder (or before the first frame); a second call
// makes nothing new.
//
// The profile gets `services` (the real collaborators for null members) with the haptics
// support test of HapticFeedback unless one is given, so a first run stores the vibration mute
// that fits the machine.
#include "profile/ProfileServices.h"

class GlobalSplash;

namespace kestrix {

void EnsurePersistent(ProfileServices services = {});

// The cover alone (a root canvas drawn above all others), parked open. EnsurePersistent makes
// it when there is none.
GlobalSplash* BuildCover();

}  // namespace kestrix

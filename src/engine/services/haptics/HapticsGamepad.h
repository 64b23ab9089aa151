#pragma once
// Haptics as gamepad rumble. Supported while at least one open game controller can rumble; a
// pattern then plays on every such pad, each pulse as one SDL rumble of its strengths and length.
// The window opens pads as they are plugged in (Window::HandleEvent); this class opens none, so
// without a window (tests, tools) or without a pad every call does nothing.
// Later pulses of a pattern start from FrameBegin, on real time: the service plugs itself into
// the engine loop while it lives. Main thread only.
#include "engine/core/Engine.h"
#include "engine/services/haptics/Haptics.h"
#include "engine/services/haptics/HapticsSequence.h"

namespace kx {

class HapticsGamepad final : public IHaptics, public Subsystem {
public:
    HapticsGamepad();
    ~HapticsGamepad() override;
    HapticsGamepad(const HapticsGamepad&) = delete;
    HapticsGamepad& operator=(const HapticsGamepad&) = delete;

    bool IsSupported() override;
    void Play(const HapticPattern& pattern) override;

    // Open pads that can rumble now.
    static int RumblePadCount();

    void FrameBegin() override;
    // Stops a pattern in progress and any rumble.
    void Reset() override;

private:
    static void Rumble(const HapticPulse& pulse);

    HapticsSequence sequence_;
};

}  // namespace kx

#pragma once
// The in-run warning of an incoming stone: a marker drops in at the top edge of the view above
// where the stone will fall and blinks faster and faster with a tick.
//
// Put `icon` and `line` under an object that moves with the main camera (the camera's own object
// or a child at its origin): their local positions are in the camera's space, `cameraOffsetZ`
// world units in front of it, where the view is `frustumHeight` tall and 2 * `frustumWidth` wide.
// The frustum is measured from Camera::main() at Start (or at the first Appear, if sooner).
//
// Appear(p): p = 0 is the left edge of the view, 1 the right. The marker falls in from
// 0.7 * frustumHeight to 0.38 * frustumHeight in `alertSpeed` seconds (out-back), the line on the
// top edge fades from `fromColor` to `toColor`; then nine blinks of 0.35 ... 0.025 s, each with a
// tick, and a last tick: ten ticks over 2.92 s. Appear again restarts the warning (the old blinks
// stop). Disappear() sends marker and line up and out in `alertSpeed` seconds.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class AudioController;

namespace kx {
class SpriteRenderer;
}  // namespace kx

class GiraNotif : public kx::Component {
public:
    // Half-period of each blink, seconds.
    static constexpr std::array<float, 9> kBlinkSteps{0.35f, 0.3f, 0.25f, 0.2f, 0.15f, 0.1f, 0.05f, 0.035f, 0.025f};
    static constexpr float kIconStartY = 0.7f;  // of frustumHeight
    static constexpr float kIconRestY = 0.38f;
    static constexpr float kLineY = 0.5f;
    static constexpr float kGoneY = 2.0f;

    kx::SpriteRenderer* icon = nullptr;
    kx::SpriteRenderer* line = nullptr;
    int cameraOffsetZ = 7;  // world units in front of the camera
    kx::Color fromColor{1, 1, 1, 0};
    kx::Color toColor{1, 0.25f, 0.2f, 1};
    float frustumWidth = 0;   // half the visible width at cameraOffsetZ
    float frustumHeight = 0;  // the whole visible height at cameraOffsetZ
    kx::Vector3 notifPos{0, 0, 0};
    float alertSpeed = 0.4f;  // seconds
    AudioController* ac = nullptr;

    void Appear(float percent);
    void Disappear();
    bool isBlinking() const { return blink_.IsRunning(); }

protected:
    void Start() override;

private:
    // The frustum at cameraOffsetZ from the main camera; false (logged once) without one.
    bool MeasureFrustum();
    void Tick();
    kx::Routine Blink();

    bool measured_ = false;
    kx::RoutineHandle blink_;
};

#pragma once
// The game's button: the engine button (click event, interactable flag, colour tint) plus the
// feel every button shares. While the finger is down its graphics shrink to `scaleOffset` in
// 0.1 s; when it lifts or leaves they spring back to 1 in 0.6 s with an elastic overshoot. A
// non-interactable button does not shrink: with `animIfDisabled` its graphics shake sideways
// (10 canvas units, 1 s). The click sound (UIButtonManager, by `soundType`) plays on finger down
// when the button is interactable, or always with `audioIfDisabled`. With `autoAnim` the button
// pulses by itself: 1 s after it is shown, then a press, 0.2 s, a release, every 2.2 s, and it
// waits while the player holds it.
//
// Set the fields before the object is first activated; after changing `autoAnim` call
// RefreshButton(). `objectsToScale` must outlive the button (use its own children).
// Trap: a UIButton is not copied by Instantiate (its graphics would be the original's); make
// buttons from a kx::Template.
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "ui/ScaleTweens.h"
#include "ui/UIButtonManager.h"

namespace kx {
class RectTransform;
}  // namespace kx

class UIButton : public kx::Button {
public:
    using ButtonSoundType = UIButtonManager::ButtonSoundType;

    static constexpr float kPressSeconds = 0.1f;
    static constexpr float kReleaseSeconds = 0.6f;
    static constexpr float kReleaseAmplitude = 1.0f;
    static constexpr float kShakeDistance = 10.0f;  // canvas units, along x
    static constexpr float kShakeSeconds = 1.0f;
    static constexpr int kShakeVibrato = 5;
    static constexpr float kPulseFirstWait = 1.0f;
    static constexpr float kPulseHold = 0.2f;
    static constexpr float kPulseGap = 2.0f;

    std::vector<kx::RectTransform*> objectsToScale;
    float scaleOffset = 0.9f;
    bool animIfDisabled = false;
    bool audioIfDisabled = false;
    bool autoAnim = false;
    ButtonSoundType soundType = ButtonSoundType::BtnNormal;
    // Rest anchored positions of objectsToScale, recorded at Start when animIfDisabled is set.
    std::vector<kx::Vector2> objectsPos;
    // The graphics are (going) in the pressed state.
    bool buttonPressed = false;
    // The pulse routine is running.
    bool autoAnimChecking = false;

    UIButton() = default;

    // Puts every graphic back at scale 1 at once and applies `autoAnim`: stops the pulse at once
    // (and springs the graphics back) when it is off, starts it when it is on and not running.
    void RefreshButton();

    void OnPointerDown(const kx::PointerEventData& data) override;
    void OnPointerUp(const kx::PointerEventData& data) override;
    void OnPointerExit(const kx::PointerEventData& data) override;

    std::unique_ptr<kx::Component> Clone() const override { return nullptr; }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Press();
    void Shake();
    void Release();
    void RecordRestPositions();
    // The player's finger is down on the button and over it.
    bool Held() const { return isPointerDown() && isPointerInside(); }
    kx::Routine Pulse();

    ScaleTweens scales_;
    kx::RoutineHandle pulse_;
};

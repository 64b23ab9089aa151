#pragma once
// The button feel for buttons inside scrolling lists: finger down shrinks the graphics to
// `scaleOffset` in 0.1 s (when the Button on the same object is interactable, or there is none),
// finger up springs them back to 1 in 0.4 s with an elastic overshoot. When the list starts to
// scroll, the event system lifts the press, so the button springs back. No sound.
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "ui/PressFeel.h"

namespace kx {
class Button;
class Transform;
}  // namespace kx

class ScrollBtnScript : public kx::Component, public kx::IPointerDownHandler, public kx::IPointerUpHandler {
public:
    static constexpr float kPressSeconds = PressFeel::kPressSeconds;
    static constexpr float kReleaseSeconds = PressFeel::kReleaseSeconds;
    static constexpr float kReleaseAmplitude = PressFeel::kReleaseAmplitude;

    std::vector<kx::Transform*> objectsToScale;
    float scaleOffset = 0.9f;

    kx::Button* btn() const { return btn_; }

    void OnPointerDown(const kx::PointerEventData& data) override;
    void OnPointerUp(const kx::PointerEventData& data) override;
    // Accepts a click and does nothing (for binding a button's click to).
    void Click() {}

protected:
    void Start() override;

private:
    kx::Button* btn_ = nullptr;
    PressFeel feel_;
};

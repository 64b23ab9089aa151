#pragma once
// The button feel for any UI object (a picture, a panel that acts as a button): its graphics
// shrink to `scaleOffset` in 0.1 s while the finger is down and spring back to 1 in 0.4 s with an
// elastic overshoot. At Start it wires itself to the object's EventTrigger (added when missing):
// finger down presses, finger up releases, and a finger that slides off releases while one that
// slides back on (still down) presses again. No sound.
//
// `btn` decides whether a press shrinks: refBtn when set, else a Button on the same object; a
// press is refused while that button is not interactable. With `ignoreBtn`, or with no button,
// every press shrinks. `objectsToScale` must outlive this component.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/EventTrigger.h"
#include "ui/PressFeel.h"

namespace kx {
class Button;
class Transform;
}  // namespace kx

class BtnScaleScript : public kx::Component {
public:
    static constexpr float kPressSeconds = PressFeel::kPressSeconds;
    static constexpr float kReleaseSeconds = PressFeel::kReleaseSeconds;
    static constexpr float kReleaseAmplitude = PressFeel::kReleaseAmplitude;

    std::vector<kx::Transform*> objectsToScale;
    float scaleOffset = 0.9f;
    kx::Button* refBtn = nullptr;
    bool ignoreBtn = false;

    // Public handlers, for binding elsewhere: down and up set and clear the pressed flag; enter
    // presses and exit releases only while it is set (and leave it as it is).
    void OnPointerDown();
    void OnPointerUp();
    void OnPointerEnter();
    void OnPointerExit();

    kx::Button* btn() const { return btn_; }
    kx::EventTrigger* trigger() const { return trigger_; }
    bool pressed() const { return pressed_; }

    // Appends to `trigger` one entry for `type` that calls `callback` with the event data.
    static void AddEventTriggerListener(kx::EventTrigger& trigger, kx::EventTriggerType type,
                                        kx::EventTrigger::Callback callback);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool MayPress() const;
    void Press();
    void Release();

    kx::Button* btn_ = nullptr;
    kx::EventTrigger* trigger_ = nullptr;
    bool pressed_ = false;
    // The trigger may outlive this component: its entries reach it through this cell, cleared on destroy.
    std::shared_ptr<BtnScaleScript*> self_;
    PressFeel feel_;
};

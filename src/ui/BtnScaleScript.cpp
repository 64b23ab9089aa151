/*
 * Turns four pointer events into shrink and spring-back calls on one PressFeel. The pressed flag
 * links them: down and up write it, while enter and exit read it to tell a held finger from a
 * passing one. Start must run first, as it finds the button and registers the handlers.
 */
#include "ui/BtnScaleScript.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

void BtnScaleScript::AddEventTriggerListener(kx::EventTrigger& trigger, kx::EventTriggerType type,
                                             kx::EventTrigger::Callback callback) {
    trigger.AddListener(type, std::move(callback));
}

void BtnScaleScript::Start() {
    btn_ = refBtn != nullptr ? refBtn : GetComponent<kx::Button>();
    trigger_ = GetComponent<kx::EventTrigger>();
    if (trigger_ == nullptr) trigger_ = gameObject().AddComponent<kx::EventTrigger>();
    self_ = std::make_shared<BtnScaleScript*>(this);
    using Type = kx::EventTriggerType;
    // Each entry shares ownership of the cell, so the cell outlives this component, and the null
    // check drops events that arrive after OnDestroy.
    auto relay = [](std::shared_ptr<BtnScaleScript*> self, void (BtnScaleScript::*handler)()) {
        return [self = std::move(self), handler](const kx::PointerEventData&) {
            if (*self != nullptr) ((*self)->*handler)();
        };
    };
    AddEventTriggerListener(*trigger_, Type::PointerDown, relay(self_, &BtnScaleScript::OnPointerDown));
    AddEventTriggerListener(*trigger_, Type::PointerUp, relay(self_, &BtnScaleScript::OnPointerUp));
    // Leaving keeps the pressed flag, so that coming back on (still down) presses again.
    AddEventTriggerListener(*trigger_, Type::PointerExit, relay(self_, &BtnScaleScript::OnPointerExit));
    AddEventTriggerListener(*trigger_, Type::PointerEnter, relay(self_, &BtnScaleScript::OnPointerEnter));
}

void BtnScaleScript::OnDestroy() {
    if (self_) *self_ = nullptr;
}

void BtnScaleScript::OnPointerDown() {
    // Set even when the press is refused, so sliding off and back on asks the button again.
    pressed_ = true;
    Press();
}

void BtnScaleScript::OnPointerUp() {
    pressed_ = false;
    Release();
}

void BtnScaleScript::OnPointerEnter() {
    if (pressed_) Press();
}

void BtnScaleScript::OnPointerExit() {
    if (pressed_) Release();
}

bool BtnScaleScript::MayPress() const { return ignoreBtn || btn_ == nullptr || btn_->IsInteractable(); }

void BtnScaleScript::Press() {
    if (MayPress()) feel_.Press(objectsToScale, scaleOffset);
}

// Has no MayPress check: a button disabled while held down must still return to full size.
void BtnScaleScript::Release() { feel_.Release(objectsToScale); }

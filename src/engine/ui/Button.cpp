/*
 * Turns pointer events and the interactable flag into one of three states and fades a graphic's
 * tint to match. The handlers only set the two pointer flags and call ApplyState, which picks the
 * colour and restarts the fade that Update then advances. shown_ holds the state last applied, so
 * Update also catches changes that reach the button without a call, such as a CanvasGroup above
 * turning interaction off.
 */
#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace kx {

// The pointer flags and fade progress keep their defaults, so a copy made in mid-press starts
// unpressed.
Button::Button(const Button& other)
    : Cloneable<Button>(other),
      IPointerDownHandler(other),
      IPointerUpHandler(other),
      IPointerClickHandler(other),
      IPointerEnterHandler(other),
      IPointerExitHandler(other),
      transition(other.transition),
      colors(other.colors),
      // A tint target on the original's own object means "my own graphic" for the copy as well.
      targetGraphic(other.targetGraphic != nullptr && &other.targetGraphic->gameObject() == &other.gameObject()
                        ? nullptr
                        : other.targetGraphic),
      interactable_(other.interactable_) {}

Graphic* Button::Target() const { return targetGraphic ? targetGraphic : GetComponent<Graphic>(); }

void Button::SetInteractable(bool value) {
    if (interactable_ == value) return;
    interactable_ = value;
    // While the button is inactive nothing is tinted here; OnEnable applies the current state
    // later.
    if (isActiveAndEnabled()) ApplyState(state(), false);
}

bool Button::IsInteractable() const {
    return interactable_ && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

Button::State Button::state() const {
    if (!IsInteractable()) return State::Disabled;
    // A press that slides off the button shows Normal, and Pressed again if the pointer returns
    // before release.
    return pointerDown_ && pointerInside_ ? State::Pressed : State::Normal;
}

void Button::ApplyState(State s, bool instant) {
    shown_ = s;
    if (transition != Transition::ColorTint) return;
    Graphic* g = Target();
    if (g == nullptr) return;
    const Color c = (s == State::Pressed    ? colors.pressed
                     : s == State::Disabled ? colors.disabled
                                            : colors.normal) *
                    colors.colorMultiplier;
    // Starts from the tint the graphic has now, so interrupting a fade halfway causes no jump.
    fadeFrom_ = g->transitionTint();
    fadeTo_ = c;
    fadeElapsed_ = 0;
    fadeDuration_ = instant ? 0.0f : std::max(colors.fadeDuration, 0.0f);
    // Update skips a zero duration, since it would divide by it, so the colour is written here.
    if (fadeDuration_ <= 0) g->SetTransitionTint(c);
}

void Button::OnEnable() {
    pointerDown_ = false;
    pointerInside_ = false;
    ApplyState(state(), true);
}

void Button::OnDisable() {
    pointerDown_ = false;
    pointerInside_ = false;
    if (transition == Transition::ColorTint)
        if (Graphic* g = Target()) g->SetTransitionTint(colors.normal * colors.colorMultiplier);
    fadeDuration_ = 0;
}

void Button::Update() {
    const State s = state();
    if (s != shown_) ApplyState(s, false);
    if (fadeDuration_ > 0 && fadeElapsed_ < fadeDuration_) {
        // Clamped so the last step mixes at exactly 1: with a 0.1 s fade, 0.09 + 0.016 becomes
        // 0.1.
        fadeElapsed_ = std::min(fadeElapsed_ + Time::unscaledDeltaTime(), fadeDuration_);
        if (Graphic* g = Target()) g->SetTransitionTint(glm::mix(fadeFrom_, fadeTo_, fadeElapsed_ / fadeDuration_));
    }
}

void Button::OnPointerDown(const PointerEventData&) {
    pointerDown_ = true;
    pointerInside_ = true;
    ApplyState(state(), false);
}

void Button::OnPointerUp(const PointerEventData&) {
    pointerDown_ = false;
    ApplyState(state(), false);
}

void Button::OnPointerEnter(const PointerEventData&) {
    pointerInside_ = true;
    ApplyState(state(), false);
}

void Button::OnPointerExit(const PointerEventData&) {
    pointerInside_ = false;
    ApplyState(state(), false);
}

void Button::OnPointerClick(const PointerEventData&) {
    // Checked again because the button may have been disabled between press and release.
    if (IsInteractable()) onClick.Raise();
}

}  // namespace kx

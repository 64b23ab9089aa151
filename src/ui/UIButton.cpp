/*
 * Adds press, shake and idle pulse animations and a click sound to the engine button. Pointer
 * events and the Pulse routine share Press and Release, which work through the slots of scales_.
 * buttonPressed tells the pulse that the graphics are already down, and pulse_ ensures that only
 * one such routine runs.
 */
#include "ui/UIButton.h"

#include "engine/core/Logger.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

void UIButton::Start() {
    scales_.Reserve(objectsToScale.size());  // the first press or pulse allocates nothing
    if (animIfDisabled) RecordRestPositions();
}

// Has to run while the graphics are at rest, since Shake returns them to these positions. Null
// entries keep their slot so the indices match.
void UIButton::RecordRestPositions() {
    objectsPos.resize(objectsToScale.size());
    for (std::size_t i = 0; i < objectsToScale.size(); ++i)
        if (objectsToScale[i] != nullptr) objectsPos[i] = objectsToScale[i]->anchoredPosition();
}

void UIButton::OnEnable() {
    Button::OnEnable();
    buttonPressed = false;
    autoAnimChecking = false;
    if (autoAnim) RefreshButton();
}

void UIButton::OnDisable() {
    Button::OnDisable();
    // A disabled component keeps its routines; a pulse left running would outlive its flag and
    // make the next activation skip starting a fresh one.
    StopRoutine(pulse_);
    pulse_ = {};
    autoAnimChecking = false;
}

void UIButton::OnPointerDown(const kx::PointerEventData& data) {
    Button::OnPointerDown(data);
    Press();
    // Comes after Press, so a disabled button can shake without a sound.
    if (!IsInteractable() && !audioIfDisabled) return;
    if (UIButtonManager* manager = UIButtonManager::instance()) {
        manager->PlaySound(soundType);
    } else {
        // Shared by all buttons, so the warning is logged once per run.
        static bool warned = false;
        if (!warned) kx::Logger::Warning("UIButton: no UIButtonManager in the scene, the click is silent");
        warned = true;
    }
}

void UIButton::OnPointerUp(const kx::PointerEventData& data) {
    Button::OnPointerUp(data);
    // Not gated on interactability, so a button disabled under the finger still springs back.
    Release();
}

void UIButton::OnPointerExit(const kx::PointerEventData& data) {
    Button::OnPointerExit(data);
    Release();
}

void UIButton::Press() {
    if (!IsInteractable()) {
        if (animIfDisabled) Shake();
        return;
    }
    for (std::size_t i = 0; i < objectsToScale.size(); ++i) {
        kx::RectTransform* g = objectsToScale[i];
        if (g == nullptr) continue;
        kx::Tween::Kill(g->transform());
        scales_.To(i, g->transform(), scaleOffset, kPressSeconds, kx::Ease::OutQuad);
    }
    // Set only when the graphics shrink; a shake returns earlier and does not count as pressed.
    buttonPressed = true;
}

void UIButton::Shake() {
    if (objectsPos.size() != objectsToScale.size()) RecordRestPositions();  // animIfDisabled set after Start
    for (std::size_t i = 0; i < objectsToScale.size(); ++i) {
        kx::RectTransform* g = objectsToScale[i];
        if (g == nullptr) continue;
        kx::Tween::Kill(g->transform());
        // A tap during a shake starts again from rest, otherwise the leftover offset would add up.
        g->SetAnchoredPosition(objectsPos[i]);
        kx::Tween::PunchPosition(g->transform(), {kShakeDistance, 0, 0}, kShakeSeconds, kShakeVibrato, 1.0f);
    }
}

void UIButton::Release() {
    for (std::size_t i = 0; i < objectsToScale.size(); ++i)
        if (kx::RectTransform* g = objectsToScale[i])
            scales_.To(i, g->transform(), 1.0f, kReleaseSeconds, kx::Ease::OutElastic, kReleaseAmplitude);
    buttonPressed = false;
}

void UIButton::RefreshButton() {
    // The tweens stop before the scale is written, or a running one would overwrite it on its next
    // step.
    scales_.StopAll();
    for (kx::RectTransform* g : objectsToScale)
        if (g != nullptr) g->transform().SetLocalScale({1, 1, 1});
    if (!autoAnim) {
        autoAnimChecking = false;
        // Stopped here instead of through the flag alone, which Pulse would notice only after its
        // current wait.
        StopRoutine(pulse_);
        pulse_ = {};
        Release();
    } else if (!pulse_.IsRunning()) {
        pulse_ = StartRoutine(Pulse());
    }
}

// Presses at 1.0 s, releases at 1.2 s and presses again at 3.2 s. A button that is not
// interactable skips the press but keeps the rhythm.
kx::Routine UIButton::Pulse() {
    autoAnimChecking = true;
    co_await kx::WaitForSeconds(kPulseFirstWait);
    while (autoAnimChecking) {
        // Already pressed means the player has it: this round is skipped and checked again after
        // kPulseGap.
        if (!buttonPressed) {
            // Only an interactable button invites a tap: a disabled one would shake unprompted.
            if (IsInteractable()) Press();
            co_await kx::WaitForSeconds(kPulseHold);
            if (!Held()) Release();  // a finger that came down meanwhile keeps the button pressed
        }
        co_await kx::WaitForSeconds(kPulseGap);
    }
}

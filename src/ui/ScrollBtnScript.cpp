/*
 * Passes finger down and up on to the shared press animation.
 */
#include "ui/ScrollBtnScript.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

void ScrollBtnScript::Start() { btn_ = GetComponent<kx::Button>(); }

void ScrollBtnScript::OnPointerDown(const kx::PointerEventData&) {
    if (btn_ != nullptr && !btn_->IsInteractable()) return;
    feel_.Press(objectsToScale, scaleOffset);
}

// Not gated on interactability: a button disabled mid-press must still spring back.
void ScrollBtnScript::OnPointerUp(const kx::PointerEventData&) { feel_.Release(objectsToScale); }

#include "ui/ScrollBtnScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"

void ScrollBtnScript::Start() { btn_ = GetComponent<kx::Button>(); }

void ScrollBtnScript::OnPointerDown(const kx::PointerEventData&) {
    if (btn_ != nullptr && !btn_->IsInteractable()) return;
    for (std::size_t i = 0; i < objectsToScale.size(); ++i) {
        kx::Transform* g = objectsToScale[i];
        if (g == nullptr) continue;
        kx::Tween::Kill(*g);
        scales_.To(i, *g, scaleOffset, kPressSeconds, kx::Ease::OutQuad);
    }
}

void ScrollBtnScript::OnPointerUp(const kx::PointerEventData&) {
    for (std::size_t i = 0; i < objectsToScale.size(); ++i)
        if (kx::Transform* g = objectsToScale[i])
            scales_.To(i, *g, 1.0f, kReleaseSeconds, kx::Ease::OutElastic, kReleaseAmplitude);
}

/*
 * Keeps the last scale tween of each index, so a new one can end it first.
 */
#include "ui/ScaleTweens.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

void ScaleTweens::To(std::size_t index, kx::Transform& graphic, float scale, float duration, kx::Ease ease,
                     float amplitude) {
    if (index >= tweens_.size()) tweens_.resize(index + 1);
    tweens_[index].Kill();
    kx::Tweener t = kx::Tween::Scale(graphic, scale, duration);
    // Zero or less leaves the ease at its own default overshoot.
    if (amplitude > 0)
        t.SetEase(ease, amplitude);
    else
        t.SetEase(ease);
    tweens_[index] = t;
}

// An index that never had a slot is ignored.
void ScaleTweens::Stop(std::size_t index) {
    if (index < tweens_.size()) tweens_[index].Kill();
}

void ScaleTweens::StopAll() {
    for (kx::Tweener& t : tweens_) t.Kill();
}

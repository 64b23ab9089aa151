/*
 * Ends any growth still running before resetting the scale, then starts a new one.
 */
#include "ui/NodeScaleOpenScript.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

void NodeScaleOpenScript::OnEnable() {
    open_.Kill();
    transform().SetLocalScale(openScale);
    open_ = kx::Tween::Scale(transform(), 1.0f, openSpeed).SetEase(kx::Ease::OutBack);
}

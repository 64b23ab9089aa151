/*
 * Restarts the panel's grow tween whenever it is enabled and sends its cues to the audio
 * controller, which Audio() looks up anew for each.
 */
#include "ui/UIPopUpScript.h"

#include "audio/AudioController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

void UIPopUpScript::Awake() {
    if (withSound) ac = AudioController::instance();
}

AudioController* UIPopUpScript::Audio() {
    // Read afresh each time: the controller of a finished test or app may be gone.
    ac = AudioController::instance();
    return ac;
}

void UIPopUpScript::OnEnable() {
    if (withSound)
        if (AudioController* a = Audio()) a->PlayPopUpUp();
    // A panel hidden and shown again within openSpeed may still have its old tween; killing it
    // first keeps two tweens from writing the same scale.
    open_.Kill();
    transform().SetLocalScale(openScale);
    open_ = kx::Tween::Scale(transform(), 1.0f, openSpeed).SetEase(ease);
}

void UIPopUpScript::CloseNode() {
    if (withSound)
        if (AudioController* a = Audio()) a->PlayPopUpDown();
    gameObject().SetActive(false);
}

void UIPopUpScript::BtnSound() {
    if (withSound)
        if (AudioController* a = Audio()) a->PlayPlayBtn();
}

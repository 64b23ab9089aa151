#pragma once
// A pop-up panel: each time it is shown it grows from `openScale` to 1 over `openSpeed` seconds
// with `ease`, and with `withSound` plays the pop-up-open cue. CloseNode() plays the close cue
// (withSound) and hides the panel at once; BtnSound() plays the play-button cue (withSound).
//
// `ac` mirrors AudioController::instance(), read when the component is created and again whenever a
// cue is due, so a panel configured after AddComponent or made before the audio controller still
// sounds. Nothing plays without an audio controller.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweener.h"

class AudioController;

class UIPopUpScript : public kx::Component {
public:
    kx::Vector3 openScale{0.9f, 0.9f, 0.9f};
    float openSpeed = 0.2f;  // seconds
    kx::Ease ease = kx::Ease::OutQuad;
    bool withSound = false;
    AudioController* ac = nullptr;

    void CloseNode();
    void BtnSound();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    AudioController* Audio();
    kx::Tweener open_;
};

#pragma once
// The scene-wide click dispatcher that UIButton asks for its sound. Every scene with buttons has
// one; the first created becomes `instance` (a later one stays as it is, unused) until it is
// destroyed.
#include "engine/core/Component.h"

class UIButtonManager : public kx::Component {
public:
    enum class ButtonSoundType { None = 0, BtnNormal = 1, BtnBuy = 2, BtnPlay = 3 };

    // The first manager created; null when there is none (or it was destroyed).
    static UIButtonManager* instance() { return instance_; }

    // BtnNormal: the audio controller's button click. None, BtnBuy and BtnPlay play nothing here
    // (their screens play the buy and play cues themselves). Nothing without an audio controller.
    void PlaySound(ButtonSoundType type);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static void ForgetInstance() { instance_ = nullptr; }
    static inline UIButtonManager* instance_ = nullptr;
};

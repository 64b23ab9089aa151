/*
 * Keeps the first manager to wake as the shared instance, clears it on destruction or engine
 * reset, and turns a click type into a sound.
 */
#include "ui/UIButtonManager.h"

#include "audio/AudioController.h"
#include "engine/core/Engine.h"

void UIButtonManager::Awake() {
    // A static initialiser runs once, so the hook is added a single time however many managers
    // wake.
    static const bool hooked = (kx::Engine::AddResetHook(&ForgetInstance), true);
    (void)hooked;
    if (instance_ == nullptr) instance_ = this;
}

void UIButtonManager::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
}

void UIButtonManager::PlaySound(ButtonSoundType type) {
    if (type != ButtonSoundType::BtnNormal) return;
    if (AudioController* ac = AudioController::instance()) ac->PlayButton();
}

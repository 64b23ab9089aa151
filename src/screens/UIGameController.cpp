/*
 * Passes the run's calls straight to the configured widgets; a call whose widget is null does
 * nothing, so a scene can leave parts out. Start leaves the closer clear and inactive.
 * CloserAppear and CloserDisappear then fade it between the two configured colours, with its
 * object active during both fades.
 */
#include "screens/UIGameController.h"

#include <string>

#include "audio/AudioController.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTween.h"

// Set at construction so that a run controller waking before the HUD still finds it.
UIGameController::UIGameController() {
    if (instance_ == nullptr) instance_ = this;
}

UIGameController::~UIGameController() {
    // A later HUD never took the slot, so its destruction must not clear it.
    if (instance_ == this) instance_ = nullptr;
}

void UIGameController::Start() {
    ac = AudioController::instance();
    if (closer != nullptr) {
        closer->SetColor(closerColorFrom);
        closer->gameObject().SetActive(false);
    }
}

void UIGameController::UpdateCoinsLabel(int coins) {
    if (coinsAllText != nullptr) coinsAllText->SetText(std::to_string(coins));
}

void UIGameController::UpdateBulletsLabel(std::string_view bullets) {
    if (bulletsLabel != nullptr) bulletsLabel->SetText(bullets);
}

void UIGameController::UpdateStar(int i) {
    // A level with more stars than slots must not take the run down.
    if (i < 0 || i >= static_cast<int>(stars.size()) || stars[i] == nullptr) return;
    kx::Image* slot = stars[i];
    slot->SetSprite(starsComplite);
    slot->SetColor(starColor);
    // Comes after SetSprite because the native size is read from the sprite now in the slot.
    slot->SetNativeSize();
}

void UIGameController::CloserAppear(float wait) {
    if (closer == nullptr) return;
    closer->gameObject().SetActive(true);
    kx::UiTween::Color(*closer, closerColorTo, kCloserSeconds).SetDelay(wait);
}

void UIGameController::CloserDisappear() {
    if (closer == nullptr) return;
    kx::Image* c = closer;
    // Hiding waits for the fade to end, or the dimming would vanish at once. The callback holds
    // the image itself and so does not go through this component.
    kx::UiTween::Color(*closer, closerColorFrom, kCloserSeconds).OnComplete([c] { c->gameObject().SetActive(false); });
}

void UIGameController::RemoveTutor() {
    if (tutorTap != nullptr) tutorTap->SetActive(false);
}

void UIGameController::AppearHandTutor() {
    if (tutorTap != nullptr) tutorTap->SetActive(true);
}

void UIGameController::PlayBtnSound() {
    if (ac != nullptr) ac->PlayButton();
}

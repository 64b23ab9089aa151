/*
 * Shows or shrinks away the row of pips as the bullet count crosses the number of pips, with
 * `hide` making each scale tween start only on a change of state.
 */
#include "game/GameBulletsScript.h"

#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"

void GameBulletsScript::BulletsCountChanged(int count) {
    if (count >= static_cast<int>(bullets.size())) {
        HideBullets();
    } else {
        ShowBullets(count);
    }
}

void GameBulletsScript::HideBullets() {
    if (hide) return;
    hide = true;
    // Stops a grow still under way, so two tweens never pull the scale in opposite directions.
    kx::Tween::Kill(transform());
    kx::Tween::Scale(transform(), 0.0f, kTweenSeconds).SetEase(kx::Ease::InBack);
}

void GameBulletsScript::ShowBullets(int count) {
    if (hide) {
        kx::Tween::Kill(transform());
        kx::Tween::Scale(transform(), 1.0f, kTweenSeconds).SetEase(kx::Ease::OutBack);
        hide = false;
    }
    // Runs on every call, even when the row is already up; with five pips and a count of 3, pips 0
    // to 2 are lit.
    for (int i = 0; i < static_cast<int>(bullets.size()); ++i) {
        if (bullets[static_cast<size_t>(i)]) bullets[static_cast<size_t>(i)]->color = i < count ? colorOn : colorOff;
    }
}

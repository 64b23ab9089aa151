/*
 * Turns stored stars into box openings and keeps the buttons in step with the stored count.
 * UpdateStars picks the button from that count, giftState and the opening flag. Draw spends the
 * stars and advances the box counter before choosing the reward; ClaimGift later hands that reward
 * to the start canvas.
 */
#include "screens/ChestStarOpener.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "level/Guns.h"
#include "profile/DataManager.h"
#include "profile/RSettings.h"
#include "screens/StartCanvasController.h"

namespace {
void Show(kx::GameObject* go, bool on) {
    if (go != nullptr) go->SetActive(on);
}
}  // namespace

void ChestStarOpener::ResetButtons() {
    Show(closeGO, true);
    UpdateStars();
}

void ChestStarOpener::UpdateStars() {
    const int n = _dm != nullptr ? _dm->curChestStars() : 0;
    if (n >= kStarsToOpen) {
        Show(lockedBtnGO, false);
        // An unclaimed reward keeps its claim button, so the open button stays away until the
        // claim is made.
        if (claimBtnGO == nullptr || !claimBtnGO->activeSelf()) Show(openBtnGO, !Opening());
        return;
    }
    Show(lockedBtnGO, giftState == 0 && !Opening());
    Show(openBtnGO, false);
    for (size_t i = 0; i < stars.size(); ++i)
        if (stars[i] != nullptr) stars[i]->SetColor(static_cast<int>(i) < n ? starReadyColor : starWaitColor);
}

void ChestStarOpener::OpeningButtons() {
    Show(lockedBtnGO, false);
    Show(openBtnGO, false);
    Show(claimBtnGO, false);
}

ChestReward ChestStarOpener::Draw() {
    // 13 stars leave 3 for the next box.
    _dm->SetCurChestStars(std::max(_dm->curChestStars() - kStarsToOpen, 0));
    if (startCanvasController != nullptr) startCanvasController->UpdateChestStars();
    Show(closeGO, false);
    const int count = _dm->starChestCount();
    // The count read before this step picks the reward: a stored 0 reads pattern entry 0 and
    // leaves 1.
    _dm->SetStarChestCount(count + 1);
    return Choose(RSettings::GetIntArray("StarChestRaw"), count, RSettings::GetIntArray("StarGiftAmmount"),
                  guns != nullptr ? *guns : NoGuns(), *_dm, rng);
}

void ChestStarOpener::ClaimGift() {
    if (giftState == 0) return;
    const bool coins = giftState == 2;
    // Cleared before the payout, so a second press finds 0 and returns.
    giftState = 0;
    Show(claimBtnGO, false);
    if (startCanvasController != nullptr) startCanvasController->GetStarsGift(claimPos, coins, coinsAmmount);
}

void ChestStarOpener::Close() {
    if (Opening()) return;
    if (_dm != nullptr) _dm->popupOpened = false;
    gameObject().SetActive(false);
}

bool ChestStarOpener::CanOpen() const { return _dm != nullptr && _dm->curChestStars() >= kStarsToOpen; }

/*
 * Adds the free box's buttons, draw and follow-up to the opening sequence of ChestOpener. A
 * granted video leads from WatchVideo to OpenChest, whose routine calls back into OpeningButtons,
 * Draw and AfterGift; ClaimGift then hands the prize to the menu.
 */
#include "screens/ChestFreeOpener.h"

#include <memory>
#include <vector>

#include "ads/AdsManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "level/Guns.h"
#include "profile/DataManager.h"
#include "profile/RSettings.h"
#include "screens/StartCanvasController.h"
#include "ui/UIButton.h"

namespace {
void Show(kx::GameObject* go, bool on) {
    if (go != nullptr) go->SetActive(on);
}
// Showing also makes the button clickable again; hiding leaves that state alone.
void ShowButton(UIButton* b, bool on) {
    if (b == nullptr) return;
    b->gameObject().SetActive(on);
    if (on) b->SetInteractable(true);
}
}  // namespace

bool ChestFreeOpener::Online() { return _dm != nullptr && _dm->IsInternetAvailable(); }

void ChestFreeOpener::ResetButtons() {
    ShowButton(closeBtn, true);
    // A positive giftFree() means a box is ready, so the open button replaces the timer. Otherwise
    // the timer shows, with the video button online or its counterpart offline.
    const bool waiting = _dm != nullptr && _dm->giftFree() > 0;
    if (!waiting) {
        const bool online = Online();
        Show(chestTimeNodeGO, true);
        Show(openBtnGO, false);
        Show(videoOpenBtnGO, online);
        Show(noVideoOpenBtnGO, !online);
    } else {
        Show(chestTimeNodeGO, false);
        Show(videoOpenBtnGO, false);
        Show(openBtnGO, true);
        Show(noVideoOpenBtnGO, false);
    }
}

void ChestFreeOpener::OpeningButtons() {
    if (closeBtn != nullptr) closeBtn->SetInteractable(true);
    // Reset, run just before by OpenChest, switched this off.
    if (closerBtn != nullptr) closerBtn->SetInteractable(true);
    Show(videoOpenBtnGO, false);
    Show(noVideoOpenBtnGO, false);
    Show(chestTimeNodeGO, false);
}

// Call after the screen is enabled: OnEnable puts back the normal background colour and makes the
// background clickable, which this undoes. The video button shows without a connection test, as
// WatchVideo makes its own.
void ChestFreeOpener::OpenAsAd() {
    if (closerImg != nullptr) closerImg->SetColor(kx::Color(0, 0, 0, 1));
    Show(chestTimeNodeGO, false);
    if (closerBtn != nullptr) closerBtn->SetInteractable(false);
    ShowButton(closeBtn, true);
    Show(videoOpenBtnGO, true);
    Show(noVideoOpenBtnGO, false);
}

void ChestFreeOpener::WatchVideo() {
    if (!Online()) return;
    CV::AdsManager* ad = ads != nullptr ? ads : CV::AdsManager::Instance();
    if (ad == nullptr) return;
    // The ad may report back after this screen is destroyed. self_ dies with the screen, so lock()
    // then fails and the callback returns without touching it.
    std::weak_ptr<ChestFreeOpener*> self = self_;
    ad->ShowRewardedVideo([self](bool granted) {
        auto alive = self.lock();
        if (!alive || !granted) return;
        ChestFreeOpener* me = *alive;
        if (!me->gameObject().activeInHierarchy()) return;
        if (me->pattern != nullptr) me->pattern->SetSizeDelta(kRibbonReward);
        ShowButton(me->closeBtn, true);
        me->OpenChest();
    });
}

ChestReward ChestFreeOpener::Draw() {
    // Read before the increment, so a stored count of 0 draws the first row.
    const int count = _dm->freeChestCount();
    _dm->SetFreeChestCount(count + 1);
    return Choose(RSettings::GetIntArray("FreeChestRaw"), count, RSettings::GetIntArray("FreeGiftAmmount"),
                  guns != nullptr ? *guns : NoGuns(), *_dm, rng);
}

void ChestFreeOpener::AfterGift() {
    ShowButton(closeBtn, false);
    // With giftFree at 0, the next ResetButtons shows the timer again.
    _dm->SetGiftFree(0);
    if (startCanvasController != nullptr) startCanvasController->RunNewFreeLootBox();
}

void ChestFreeOpener::GiftReady() {
    // A prize still on display is claimed first, since its claim button is hidden below.
    if (claimBtnGO != nullptr && claimBtnGO->activeSelf() && gameObject().activeInHierarchy()) ClaimGift();
    Show(videoOpenBtnGO, false);
    Show(claimBtnGO, false);
    Show(chestTimeNodeGO, false);
    Show(openBtnGO, true);
}

void ChestFreeOpener::ClaimGift() {
    if (giftState == 0) return;
    const bool coins = giftState == 2;
    // Cleared before the menu is told, so a second click does nothing. AppearGift has already
    // stored the prize; only its kind, amount and position are passed on.
    giftState = 0;
    Show(claimBtnGO, false);
    if (startCanvasController != nullptr) startCanvasController->GetGift(claimPos, coins, coinsAmmount);
}

void ChestFreeOpener::Close() {
    if (Opening()) return;  // the box is bursting: the claim comes next
    if (startCanvasController != nullptr)
        startCanvasController->ChestClosed();
    else
        gameObject().SetActive(false);
}

#pragma once
// The free box screen: ready every four hours (the menu runs the timer and writes chestTimeText),
// or opened at once for a rewarded video; the menu may show it by itself as a video offer.
// Closing it without a claim tells the menu (ChestClosed), whose start routine waits for it.
#include <memory>

#include "engine/core/Math.h"
#include "screens/ChestOpener.h"

namespace kx {
class Image;
}
namespace CV {
class AdsManager;
}

class ChestFreeOpener : public ChestOpener {
public:
    UIButton* closeBtn = nullptr;
    kx::GameObject* chestTimeNodeGO = nullptr;
    kx::Text* chestTimeText = nullptr;
    kx::GameObject* videoOpenBtnGO = nullptr;
    kx::GameObject* noVideoOpenBtnGO = nullptr;
    CV::AdsManager* ads = nullptr;  // null: CV::AdsManager::Instance()

    void WatchVideo();
    void OpenAsAd();
    void GiftReady();
    void ClaimGift() override;
    void Close();  // the close button and the background

protected:
    const char* Title() const override { return "FREE BOX"; }
    void ResetButtons() override;
    void OpeningButtons() override;
    ChestReward Draw() override;
    void AfterGift() override;

private:
    bool Online();
    std::shared_ptr<ChestFreeOpener*> self_ = std::make_shared<ChestFreeOpener*>(this);
};

#pragma once
// The star box screen: fills with the stars of finished levels and opens at kStarsToOpen.
// Opening takes kStarsToOpen stars off the stored count; the rest stay for the next box.
#include <vector>

#include "engine/core/Math.h"
#include "screens/ChestOpener.h"

class ChestStarOpener : public ChestOpener {
public:
    static constexpr int kStarsToOpen = 10;

    kx::GameObject* closeGO = nullptr;
    kx::GameObject* lockedBtnGO = nullptr;
    std::vector<kx::Image*> stars;  // kStarsToOpen progress slots
    kx::Color starReadyColor{1, 0.8f, 0.15f, 1};
    kx::Color starWaitColor{0, 0, 0, 0.25f};

    void UpdateStars();
    void ClaimGift() override;
    void Close();

protected:
    const char* Title() const override { return "STAR BOX"; }
    void ResetButtons() override;
    void OpeningButtons() override;
    ChestReward Draw() override;
    bool CanOpen() const override;
    void AfterGift() override { UpdateStars(); }
};

#pragma once
// What the free box and the star box screens share: the opening animation (the box whitens and
// shrinks while shaking, bursts in a white flash), the reward (a locked skin sold for coins, or
// coins from the amount table, following the remote repeating pattern) and the claim.
//
// The reward is stored the moment it appears (about 2.05 s into the opening), before the claim:
// leaving the screen keeps it. Every reference is set by the scene builder; a null one is skipped.
// Times are scaled seconds; the ribbon size is in canvas units.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/routine/Routine.h"

namespace kx {
class GameObject;
class Image;
class Material;
class MeshRenderer;
class RectTransform;
class Text;
}  // namespace kx

class AudioController;
class DataManager;
class StartCanvasController;
class UIButton;
struct Guns;

// A box's reward: a skin (gun >= 0) or coins.
struct ChestReward {
    int gun = -1;  // position in the gun records
    int skin = -1;
    int coins = 0;
    bool IsSkin() const { return gun >= 0; }
};

class ChestOpener : public kx::Component {
public:
    static constexpr int kSkinRow = 2;  // the pattern value that asks for a skin
    static constexpr kx::Vector2 kRibbonClosed{768, 112};
    static constexpr kx::Vector2 kRibbonReward{898, 112};

    StartCanvasController* startCanvasController = nullptr;
    Guns* guns = nullptr;
    kx::MeshRenderer* gunMF = nullptr;          // the reward gun, seen by the image's camera
    std::shared_ptr<kx::Material> gunChestMat;  // its own material (skin, mask, "_Fade")
    kx::Image* gunImg = nullptr;
    kx::Image* chestImg = nullptr;
    kx::Image* chestShadowImg = nullptr;  // carries the scale and shake
    kx::Image* flashImg = nullptr;
    UIButton* closerBtn = nullptr;   // the dimmed background
    kx::Image* closerImg = nullptr;  // its picture, tinted normalCloserColor when shown
    kx::Color normalCloserColor{0.06f, 0.03f, 0.16f, 0.86f};
    kx::RectTransform* pattern = nullptr;
    kx::Text* nameText = nullptr;
    kx::GameObject* giftCoinsGO = nullptr;
    kx::Text* giftCoinsText = nullptr;
    kx::GameObject* openBtnGO = nullptr;
    kx::GameObject* claimBtnGO = nullptr;
    kx::GameObject* sharingAddGO = nullptr;
    kx::Vector2 claimPos{0, 0};  // where claimed coins start flying, in the menu's flight layer

    int giftState = 0;  // 0 nothing yet, 1 a skin granted, 2 coins granted
    int coinsAmmount = 0;
    ChestReward lastReward;
    kx::Rng rng;  // tests may seed it

    // Picks what the `count`-th opening gives: pattern[count mod size] == kSkinRow asks for a
    // locked skin whose "<name>_SKINS" entry sells it for coins (uniform over gun order, then skin
    // order); anything else, or no such skin left, gives an entry of `amounts`. Changes nothing.
    static ChestReward Choose(const std::vector<int>& pattern, int count, const std::vector<int>& amounts,
                              const Guns& guns, const DataManager& dm, kx::Rng& rng);

    // Appends "<gun>-<skin>" to the stored new-skin notices.
    static void AddToNotif(DataManager& dm, int gun, int skin);

    void OpenChest();
    virtual void ClaimGift() = 0;
    bool Opening() const { return opening_; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    virtual const char* Title() const = 0;
    virtual void ResetButtons() = 0;    // reset's last step
    virtual void OpeningButtons() = 0;  // the routine's first step
    virtual ChestReward Draw() = 0;     // chooses and counts the opening
    virtual void AfterGift() {}
    virtual bool CanOpen() const { return true; }

    // Stands in for missing records (a reference: a copy of the records costs a heap of strings).
    static const Guns& NoGuns();

    void Reset();
    void AppearGift();
    kx::Routine OpenChestRoutine();
    void ShowGun(int gun, int skin);

    DataManager* _dm = nullptr;
    AudioController* _ac = nullptr;

private:
    kx::RoutineHandle routine_{};
    bool opening_ = false;
};

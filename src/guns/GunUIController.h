#pragma once
// The lower half of the gun screen: the skins of the gun the carousel has in front, with their
// locks and badges, the bullet count, and one action area for the previewed skin (select, unlock
// for coins, by rewarded videos, by following a profile, from the boxes, share).
//
// What unlocks a skin comes from the remote row "<gun name>_SKINS", one token per skin. Profile
// values (GetGunSkin): >= 1 owned, <= 0 locked; for a video skin -value is the videos watched.
// A token that cannot be read (missing, unknown, "coins_x", "video_0") keeps its skin locked with
// no offer and logs a warning: never a crash or a free skin.
//
// The menu sits above this layer: it is reached through onBackToMain and onSkinBought.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace kx {
class GameObject;
class Image;
class Material;
class Sprite;
class Text;
}  // namespace kx

class DataManager;
class ShopScreenShot;
class UIButton;
struct Guns;

class GunUIController : public kx::Component {
public:
    static constexpr int kMaxGuns = 20;
    static constexpr std::string_view kFollowUrlPrefix = "https://www.instagram.com/";

    enum class Rule { Chest, Video, Coins, Follow, None, Bad };
    struct SkinRule {
        Rule rule = Rule::Bad;
        int count = 0;     // coins or videos
        std::string link;  // the profile name of a follow skin
    };
    // One token of a skin row. Rules are matched by substring in the order chest, video, coins,
    // instagramm; anything else is None (no offer). Bad: a coin or video token without a whole
    // number of at least 1 after its first "_", or a follow token without a name.
    static SkinRule ParseToken(std::string_view token);

    struct LockLook {
        kx::Color overlay{1.0f}, icon{1.0f}, shadow{0, 0, 0, 0.5f};
        std::shared_ptr<kx::Sprite> sprite;
    };

    Guns* guns = nullptr;
    // One entry per skin slot.
    std::vector<kx::GameObject*> skinsBtn;
    std::vector<UIButton*> skinsButtons;  // the slot's button (its autoAnim pulses a badge)
    std::vector<kx::Image*> skinsBtnLocks;
    std::vector<kx::Image*> skinsBtnLocksIcons;
    std::vector<kx::Image*> skinsBtnLocksIconsShad;
    std::vector<kx::GameObject*> notifBtnGO;
    std::vector<kx::Image*> skinsBtnBgImg;
    std::vector<kx::Image*> skinsBtnIconImg;
    std::shared_ptr<kx::Sprite> selectedSpr, viewSpr;
    kx::Color skinsNormalColor{1.0f};
    kx::Text* gunBulletsText = nullptr;
    kx::Text* watchBtnText = nullptr;
    kx::Text* buyBtnText = nullptr;
    kx::GameObject *buyBtnGO = nullptr, *watchBtnGO = nullptr, *noWatchBtnGO = nullptr, *selectBtnGO = nullptr,
                   *selectedBtnGO = nullptr, *chestBtnGO = nullptr, *followBtnGO = nullptr, *sharingBtnGO = nullptr;
    kx::GameObject* sharingAddGO = nullptr;
    ShopScreenShot* screenShot = nullptr;
    LockLook lockCoins, lockChest, lockInst, lockVideo;

    // The menu's gun button: one model per gun, each drawing with its own copy of gunMatUI. A
    // selected skin is put on it; the gun screen's previews and flashes never reach it.
    std::vector<std::shared_ptr<kx::Material>> buttonMats;

    // The material gun `gun`'s carousel model draws with: its own copy of gunMatUI, made on first
    // use, so the carousel's tint, preview and flash stay on that one model. Null without one.
    const std::shared_ptr<kx::Material>& ModelMaterial(int gun);

    // The menu's BackToMain and SkinBought(cost).
    std::function<void()> onBackToMain;
    std::function<void(int)> onSkinBought;
    // The rewarded video; default: the process's AdsManager (and the profile's connectivity).
    std::function<bool()> videoReady;
    std::function<bool(std::function<void(bool)>)> showVideo;

    // Each opening of the screen: skin textures back to skin 0 (the worn one on the current
    // gun), buttons reset, previews forgotten.
    void Activate();
    void SwitchGun(int ind);
    void UpdGuns() { SwitchGun(curTouchGunIndex); }
    void TouchedSkin(int ind);
    void SwitchSkin();
    void BuySkin();
    void WatchSkin();
    void FollowSkin();
    void MakeScreenShot();
    void FlashGun(int index);

    int curTouchGunIndex = 0;
    std::array<int, kMaxGuns> touchedIndexes{};
    int curSkinCost = 0;
    int videosNeed = 0;
    std::string instagrammLink;
    float flash() const { return flash_; }

protected:
    void Update() override;

private:
    DataManager* Dm();
    int SkinCount(int gun) const;
    // The gun's row, one rule per skin (Bad for a missing token); warns when it is read.
    const std::vector<SkinRule>& Rules(int gun);
    const SkinRule& RuleOf(int gun, int slot);
    void ShowOnly(kx::GameObject* on);
    void Unlock(int gun, int skin);
    void NoVideo();
    bool VideoReady();
    void UpdateNotifs();
    void ClearNotif(int gun, int skin);
    void MarkSlots(int ind);

    struct Row {
        unsigned generation = 0;
        bool read = false;
        std::vector<SkinRule> rules;
    };
    std::array<Row, kMaxGuns> rows_;
    std::array<std::shared_ptr<kx::Material>, kMaxGuns> modelMats_;
    DataManager* dm_ = nullptr;
    static constexpr float kFlashSeconds = 0.5f;
    float flash_ = 0, flashTime_ = 0;
    int flashGun_ = -1;
};

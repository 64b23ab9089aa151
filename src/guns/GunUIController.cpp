/*
 * Runs the skin panel: which skins a gun shows, what each locked one asks for, and the single
 * action button offered for the touched slot. Activate comes first, to dress the models and read
 * the unlock rules; SwitchGun then fills the slots and passes on to TouchedSkin. The selection
 * lives in curTouchGunIndex and touchedIndexes, which the buy, watch, follow and equip actions
 * read back. An unlock goes through Unlock and SwitchSkin and ends in TouchedSkin again, which
 * redraws the panel from the profile.
 */
#include "guns/GunUIController.h"

#include <algorithm>
#include <charconv>

#include "ads/AdsManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Logger.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/ShaderProperty.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "guns/ShopScreenShot.h"
#include "level/Guns.h"
#include "profile/DataManager.h"
#include "profile/RSettings.h"
#include "ui/UIButton.h"

namespace {

void Show(kx::GameObject* go, bool on) {
    if (go != nullptr) go->SetActive(on);
}

// Gives null for an index outside the list, so a widget list may be shorter than the skin list and
// callers test just the pointer.
template <class T>
T* At(const std::vector<T*>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[i] : nullptr;
}

// The text between the first and the second "_".
std::string_view Argument(std::string_view token) {
    const size_t a = token.find('_');
    if (a == std::string_view::npos) return {};
    token.remove_prefix(a + 1);
    // Without a second underscore the rest is taken: "video_3" and "video_3_x" both give "3".
    return token.substr(0, token.find('_'));
}

// The whole text must be a number of at least 1. "12a", "0", an empty text and an overflowing
// number all fail and leave out untouched.
bool Count(std::string_view text, int& out) {
    int v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || v < 1) return false;
    out = v;
    return true;
}

// Empty fields are kept because a token's position is its skin slot: "a,,b" gives three tokens,
// and an empty row gives one empty token.
std::vector<std::string> SplitRow(const std::string& row) {
    std::vector<std::string> out;
    size_t from = 0;
    while (true) {
        const size_t c = row.find(',', from);
        out.push_back(row.substr(from, c == std::string::npos ? std::string::npos : c - from));
        if (c == std::string::npos) break;
        from = c + 1;
    }
    return out;
}

}  // namespace

// Keywords are matched anywhere in the token and the first hit wins, so the order of the tests
// matters. A video or coins token without a usable number becomes Bad, whereas a token with no
// keyword becomes None.
GunUIController::SkinRule GunUIController::ParseToken(std::string_view token) {
    SkinRule r;
    const std::string_view arg = Argument(token);
    if (token.find("chest") != std::string_view::npos) {
        r.rule = Rule::Chest;
    } else if (token.find("video") != std::string_view::npos) {
        r.rule = Count(arg, r.count) ? Rule::Video : Rule::Bad;
    } else if (token.find("coins") != std::string_view::npos) {
        r.rule = Count(arg, r.count) ? Rule::Coins : Rule::Bad;
    } else if (token.find("instagramm") != std::string_view::npos) {
        // Copied, because the rule is cached and outlives the string that the token points into.
        r.link = std::string(arg);
        r.rule = r.link.empty() ? Rule::Bad : Rule::Follow;
    } else {
        r.rule = Rule::None;
    }
    return r;
}

DataManager* GunUIController::Dm() {
    if (dm_ == nullptr) dm_ = DataManager::instance();
    return dm_;
}

int GunUIController::SkinCount(int gun) const {
    if (guns == nullptr || gun < 0 || gun >= static_cast<int>(guns->guns.size())) return 0;
    return static_cast<int>(guns->guns[gun].skins.size());
}

// Parses a gun's settings row once and keeps it until the settings generation changes. The
// reference points into that cache and a later read refills it, so finish with it before the
// settings can change.
const std::vector<GunUIController::SkinRule>& GunUIController::Rules(int gun) {
    static const std::vector<SkinRule> none;
    if (guns == nullptr || gun < 0 || gun >= kMaxGuns || gun >= static_cast<int>(guns->guns.size())) return none;
    Row& row = rows_[gun];
    const unsigned now = RSettings::generation();
    // The read flag is needed besides the number, as a row not yet read could match the current
    // generation by chance.
    if (row.read && row.generation == now) return row.rules;
    // Read again only when the settings moved: a gun change then stays off the heap.
    const GunSettings& g = guns->guns[gun];
    const std::string key = guns->guns[g.globalIndex].name + "_SKINS";
    const std::vector<std::string> tokens = SplitRow(RSettings::GetString(key));
    const int skins = static_cast<int>(g.skins.size());
    // Each slot starts from a default rule, so one without a token does not keep what an earlier
    // read left there.
    row.rules.assign(skins, SkinRule{});
    for (int slot = 0; slot < skins; ++slot) {
        if (slot >= static_cast<int>(tokens.size())) {
            kx::Logger::Warning(key + " has no token for skin " + std::to_string(slot) + ": it stays locked");
            continue;
        }
        row.rules[slot] = ParseToken(tokens[slot]);
        if (row.rules[slot].rule == Rule::Bad)
            kx::Logger::Warning(key + ": cannot read \"" + tokens[slot] + "\" for skin " + std::to_string(slot) +
                                ": it stays locked");
    }
    row.generation = now;
    row.read = true;
    return row.rules;
}

// An out-of-range slot gets a shared default rule, so callers can read the result without a check.
const GunUIController::SkinRule& GunUIController::RuleOf(int gun, int slot) {
    static const SkinRule unreadable;
    const std::vector<SkinRule>& rules = Rules(gun);
    return slot >= 0 && slot < static_cast<int>(rules.size()) ? rules[slot] : unreadable;
}

// Each gun gets its own clone on first use, so preview textures and the flash do not alter
// gunMatUI. The result is null for a gun out of range or without that material.
const std::shared_ptr<kx::Material>& GunUIController::ModelMaterial(int gun) {
    static const std::shared_ptr<kx::Material> none;
    if (guns == nullptr || gun < 0 || gun >= kMaxGuns || gun >= static_cast<int>(guns->guns.size())) return none;
    std::shared_ptr<kx::Material>& m = modelMats_[gun];
    if (!m && guns->guns[gun].gunMatUI) m = guns->guns[gun].gunMatUI->Clone();
    return m;
}

void GunUIController::Activate() {
    DataManager* dm = Dm();
    if (guns != nullptr) {
        for (int i = 0; i < std::min<int>(kMaxGuns, static_cast<int>(guns->guns.size())); ++i)
            if (const auto& m = ModelMaterial(i); m && !guns->guns[i].skins.empty())
                m->SetTexture(kx::ShaderProperty::MainTex, guns->guns[i].skins[0].skin);
        // Runs after the loop, which has put the first skin on every gun; the equipped skin then
        // replaces it on the current one.
        if (dm != nullptr) {
            const int k = dm->curGun(), s = dm->curSkin();
            if (const auto& m = ModelMaterial(k); m && s >= 0 && s < SkinCount(k))
                m->SetTexture(kx::ShaderProperty::MainTex, guns->guns[k].skins[s].skin);
        }
    }
    ShowOnly(selectedBtnGO);
    touchedIndexes.fill(0);
    // Every row read at the opening, so moving between guns reads none.
    if (guns != nullptr)
        for (int g = 0; g < std::min<int>(kMaxGuns, static_cast<int>(guns->guns.size())); ++g) Rules(g);
}

// Passing null hides all the action buttons: a missing button equals null too, but Show ignores
// it.
void GunUIController::ShowOnly(kx::GameObject* on) {
    for (kx::GameObject* go : {buyBtnGO, watchBtnGO, selectBtnGO, selectedBtnGO, chestBtnGO, followBtnGO, noWatchBtnGO})
        Show(go, go == on);
}

void GunUIController::SwitchGun(int ind) {
    DataManager* dm = Dm();
    const int count = SkinCount(ind);
    // A negative or too large index has a skin count of 0, so it also stops here.
    if (dm == nullptr || ind >= kMaxGuns || count == 0) return;
    for (int i = 0; i < static_cast<int>(skinsBtn.size()); ++i) {
        if (i >= count) {
            Show(skinsBtn[i], false);
            continue;
        }
        const SkinSettings& skin = guns->guns[ind].skins[i];
        Show(skinsBtn[i], true);
        if (kx::Image* icon = At(skinsBtnIconImg, i)) icon->SetSprite(skin.icon);
        if (kx::Image* bg = At(skinsBtnBgImg, i)) bg->SetColor(kx::Color(0, 0, 0, 0));
        kx::Image* lock = At(skinsBtnLocks, i);
        if (lock == nullptr) continue;
        // The stored value has three meanings: 1 or more is owned, 0 is locked, and a negative
        // number counts the videos already watched.
        const bool locked = dm->GetGunSkin(ind, skin.index) <= 0;
        lock->gameObject().SetActive(locked);
        if (!locked) continue;
        const LockLook* look = nullptr;
        switch (RuleOf(ind, i).rule) {
            case Rule::Chest:
                look = &lockChest;
                break;
            case Rule::Video:
                look = &lockVideo;
                break;
            case Rule::Coins:
                look = &lockCoins;
                break;
            case Rule::Follow:
                look = &lockInst;
                break;
            default:
                break;
        }
        // None and Bad have no look of their own, so the lock stays on with the colours and
        // sprites it had.
        if (look == nullptr) continue;
        lock->SetColor(look->overlay);
        if (kx::Image* ic = At(skinsBtnLocksIcons, i)) {
            ic->SetColor(look->icon);
            ic->SetSprite(look->sprite);
        }
        if (kx::Image* sh = At(skinsBtnLocksIconsShad, i)) {
            sh->SetColor(look->shadow);
            sh->SetSprite(look->sprite);
        }
    }
    // The current gun opens on its equipped skin. The index is written before TouchedSkin compares
    // against it, so just switching guns does not flash the model.
    if (ind == dm->curGun() && dm->curSkin() >= 0 && dm->curSkin() < count) touchedIndexes[ind] = dm->curSkin();
    // Must be set before the calls below, since UpdateNotifs and TouchedSkin both take the gun
    // from it.
    curTouchGunIndex = ind;
    if (gunBulletsText != nullptr) gunBulletsText->SetText(std::to_string(guns->guns[ind].bullets));
    UpdateNotifs();
    TouchedSkin(touchedIndexes[ind]);
}

void GunUIController::UpdateNotifs() {
    DataManager* dm = Dm();
    for (kx::GameObject* badge : notifBtnGO) Show(badge, false);
    for (UIButton* b : skinsButtons)
        if (b != nullptr) {
            b->autoAnim = false;
            b->RefreshButton();
        }
    // Entries read "gun-skin", so "2-5" puts a badge on slot 5 while gun 2 is shown. Entries for
    // another gun, or without a dash or readable numbers, are passed over.
    for (const std::string& e : dm->gunsSkinsNotifs()) {
        int g = -1, s = -1;
        const size_t dash = e.find('-');
        if (e.empty() || dash == std::string::npos) continue;
        const std::string_view gv(e.data(), dash), sv(e.data() + dash + 1, e.size() - dash - 1);
        if (std::from_chars(gv.data(), gv.data() + gv.size(), g).ec != std::errc() ||
            std::from_chars(sv.data(), sv.data() + sv.size(), s).ec != std::errc() || g != curTouchGunIndex)
            continue;
        Show(At(notifBtnGO, s), true);
        if (UIButton* b = At(skinsButtons, s)) {
            b->autoAnim = true;
            b->RefreshButton();
        }
    }
}

void GunUIController::ClearNotif(int gun, int skin) {
    Show(At(notifBtnGO, skin), false);
    if (UIButton* b = At(skinsButtons, skin)) {
        b->autoAnim = false;
        b->RefreshButton();
    }
    // The list is rebuilt without this entry and saved, so the badge stays away at the next
    // UpdateNotifs. Empty entries are dropped on the way.
    const std::string mine = std::to_string(gun) + "-" + std::to_string(skin);
    std::vector<std::string> kept;
    for (const std::string& e : Dm()->gunsSkinsNotifs())
        if (!e.empty() && e != mine) kept.push_back(e);
    Dm()->SetGunsSkinsNotifs(kept);
}

void GunUIController::MarkSlots(int ind) {
    DataManager* dm = Dm();
    for (kx::Image* bg : skinsBtnBgImg)
        if (bg != nullptr) bg->SetColor(kx::Color(0, 0, 0, 0));
    if (curTouchGunIndex == dm->curGun())
        if (kx::Image* bg = At(skinsBtnBgImg, dm->curSkin())) {
            bg->SetColor(skinsNormalColor);
            bg->SetSprite(selectedSpr);
        }
    // Painted last, so a slot that is both equipped and touched shows the view sprite.
    if (kx::Image* bg = At(skinsBtnBgImg, ind)) {
        bg->SetColor(skinsNormalColor);
        bg->SetSprite(viewSpr);
    }
}

void GunUIController::TouchedSkin(int ind) {
    DataManager* dm = Dm();
    const int k = curTouchGunIndex;
    if (dm == nullptr || ind < 0 || ind >= SkinCount(k)) return;
    kx::GameObject* badge = At(notifBtnGO, ind);
    // An active badge means that there is an entry to remove; otherwise the profile list is not
    // rewritten.
    if (badge != nullptr && badge->activeSelf()) ClearNotif(k, ind);
    // Compared before the index is overwritten on the next line, so touching the same slot again
    // does not flash.
    if (ind != touchedIndexes[k]) FlashGun(k);
    touchedIndexes[k] = ind;
    const GunSettings& g = guns->guns[k];
    if (const auto& m = ModelMaterial(k)) m->SetTexture(kx::ShaderProperty::MainTex, g.skins[ind].skin);
    MarkSlots(ind);
    const int v = dm->GetGunSkin(k, g.skins[ind].index);
    Show(sharingBtnGO, false);
    if (v >= 1) {
        Show(sharingBtnGO, true);
        ShowOnly(ind == dm->curSkin() && k == dm->curGun() ? selectedBtnGO : selectBtnGO);
        return;
    }
    const SkinRule& r = RuleOf(k, ind);
    switch (r.rule) {
        case Rule::Chest:
            ShowOnly(chestBtnGO);
            break;
        case Rule::Video:
            if (!VideoReady()) {
                NoVideo();
                break;
            }
            // v is zero or negative here: a rule of 5 videos with v = -2 leaves 3 to watch.
            videosNeed = r.count + v;
            if (videosNeed < 1) {
                // The row asks for fewer videos than were already watched.
                Unlock(k, ind);
                if (onBackToMain) onBackToMain();
                break;
            }
            if (watchBtnText != nullptr) watchBtnText->SetText(std::to_string(videosNeed));
            ShowOnly(watchBtnGO);
            break;
        case Rule::Coins:
            // Kept as the price on display, which BuySkin then charges.
            curSkinCost = r.count;
            if (buyBtnText != nullptr) buyBtnText->SetText(std::to_string(curSkinCost));
            ShowOnly(buyBtnGO);
            break;
        case Rule::Follow:
            instagrammLink = r.link;
            ShowOnly(followBtnGO);
            break;
        case Rule::None:
            break;
        case Rule::Bad:
            ShowOnly(nullptr);
            break;  // nothing to offer for a row we cannot read
    }
}

void GunUIController::SwitchSkin() {
    DataManager* dm = Dm();
    const int k = curTouchGunIndex, s = touchedIndexes[k];
    if (dm == nullptr || s < 0 || s >= SkinCount(k)) return;
    const GunSettings& g = guns->guns[k];
    if (g.gunMat) g.gunMat->SetTexture(kx::ShaderProperty::MainTex, g.skins[s].skin);
    if (k < static_cast<int>(buttonMats.size()) && buttonMats[k])
        buttonMats[k]->SetTexture(kx::ShaderProperty::MainTex, g.skins[s].skin);
    // Both values go into the profile before TouchedSkin runs, because it compares against them to
    // show the selected button and to mark the slot.
    dm->SetCurGun(k);
    dm->SetCurSkin(s);
    // With the index back at 0, equipping slot 3 counts as a change and flashes the model, while
    // equipping slot 0 does not.
    touchedIndexes[k] = 0;
    TouchedSkin(dm->curSkin());
}

void GunUIController::Unlock(int gun, int skin) {
    // Stored first, because SwitchSkin leads back to TouchedSkin, which reads this value. Finding
    // 1 there, it takes the owned branch, so an unlock started from TouchedSkin cannot repeat
    // itself.
    Dm()->SetGunSkin(gun, guns->guns[gun].skins[skin].index, 1);
    if (kx::Image* lock = At(skinsBtnLocks, skin)) lock->gameObject().SetActive(false);
    // SwitchSkin takes no arguments and equips whatever is selected, so the selection is moved to
    // the unlocked skin.
    touchedIndexes[gun] = skin;
    curTouchGunIndex = gun;
    SwitchSkin();
}

void GunUIController::BuySkin() {
    DataManager* dm = Dm();
    const int k = curTouchGunIndex, s = touchedIndexes[k];
    if (dm == nullptr || s >= SkinCount(k) || RuleOf(k, s).rule != Rule::Coins) return;
    // An owned skin is not charged for again, for example on a second press.
    if (dm->GetGunSkin(k, guns->guns[k].skins[s].index) >= 1) return;
    const int cost = curSkinCost;
    if (dm->curCoins() < cost) return;
    dm->SetCurCoins(dm->curCoins() - cost);
    Unlock(k, s);
    if (onSkinBought) onSkinBought(cost);
}

// A videoReady hook, when set, decides alone; otherwise there must be a profile, a connection and
// a loaded rewarded ad.
bool GunUIController::VideoReady() {
    if (videoReady) return videoReady();
    DataManager* dm = Dm();
    CV::AdsManager* ads = CV::AdsManager::Instance();
    return dm != nullptr && dm->IsInternetAvailable() && ads != nullptr && ads->IsRewardedAdAvailable();
}

void GunUIController::NoVideo() { ShowOnly(noWatchBtnGO); }

void GunUIController::WatchSkin() {
    const int k = curTouchGunIndex, s = touchedIndexes[k];
    if (s >= SkinCount(k)) return;
    if (!VideoReady()) {
        NoVideo();
        return;
    }
    // The completion names its own skin: the profile value is read again when it lands.
    auto done = [this, k, s](bool granted) {
        if (!granted || Dm() == nullptr) return;
        const int index = guns->guns[k].skins[s].index;
        const int stored = Dm()->GetGunSkin(k, index);
        const SkinRule& r = RuleOf(k, s);
        // The profile or the settings may have changed while the video ran, so a skin that is now
        // owned or no longer unlocked by video is left as it is.
        if (stored >= 1 || r.rule != Rule::Video) return;
        // The extra 1 is the video just finished. With a rule of 3 and stored -1, one is left and
        // -2 is saved; the next video gives 0 and unlocks the skin.
        videosNeed = r.count + stored - 1;
        if (videosNeed < 1) {
            Unlock(k, s);
            return;
        }
        Dm()->SetGunSkin(k, index, stored - 1);
        // Progress is saved in either case, but the panel is redrawn only if this gun is still the
        // one shown.
        if (curTouchGunIndex == k) TouchedSkin(s);
    };
    // The hook takes the place of the ads manager; with neither present, nothing is shown and the
    // skin's progress stays as it was.
    if (showVideo) {
        showVideo(done);
    } else if (CV::AdsManager* ads = CV::AdsManager::Instance()) {
        ads->ShowRewardedVideo(done);
    }
}

void GunUIController::FollowSkin() {
    DataManager* dm = Dm();
    const int k = curTouchGunIndex, s = touchedIndexes[k];
    if (dm == nullptr || s >= SkinCount(k)) return;
    const SkinRule& r = RuleOf(k, s);
    if (r.rule != Rule::Follow) return;
    // The address is built from the rule itself, and the skin unlocks as soon as the call returns.
    dm->OpenUrl(std::string(kFollowUrlPrefix) + r.link);
    Unlock(k, s);
}

void GunUIController::MakeScreenShot() {
    const int k = curTouchGunIndex, s = touchedIndexes[k];
    if (screenShot == nullptr || s >= SkinCount(k)) return;
    Show(sharingAddGO, true);
    // The gun and the skin are handed over first, so that the save that follows has them to work
    // with.
    screenShot->Show(guns->guns[k], s);
    screenShot->SaveScreenShot();
}

void GunUIController::FlashGun(int index) {
    // A flash still running on another model ends where it is, so no model is left white.
    if (flashGun_ >= 0 && flashGun_ != index)
        if (const auto& m = ModelMaterial(flashGun_)) m->SetFloat(kx::ShaderProperty::Fade, 0);
    flashGun_ = index;
    flashTime_ = 0;
    flash_ = 1;
    // Applied at once, so the model is already white before the next Update starts the fade.
    if (const auto& m = ModelMaterial(index)) m->SetFloat(kx::ShaderProperty::Fade, flash_);
}

void GunUIController::Update() {
    if (flashGun_ < 0) return;
    // 1 to 0 over kFlashSeconds with the default tween curve.
    flashTime_ += kx::Time::deltaTime();
    const float t = std::min(flashTime_ / kFlashSeconds, 1.0f);
    // The curve drops fast and then settles: halfway through the time, the flash is down to 0.25.
    flash_ = 1 - kx::EvaluateEase(kx::Ease::OutQuad, t);
    // Set to exactly 0 at the end, so rounding cannot leave a trace of white or keep the flash
    // from being closed below.
    if (t >= 1) flash_ = 0;
    if (const auto& m = ModelMaterial(flashGun_)) m->SetFloat(kx::ShaderProperty::Fade, flash_);
    if (flash_ <= 0) flashGun_ = -1;
}

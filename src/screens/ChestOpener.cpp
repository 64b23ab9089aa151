/*
 * Runs a box screen from its appearance to the prize. OnEnable resets the look; OpenChest resets
 * it again and starts OpenChestRoutine, which animates for about two seconds and calls AppearGift.
 * That draws the reward, stores it in DataManager at once and leaves giftState at 1 for a skin or
 * 2 for coins until it is claimed or reset. Derived screens supply the title, the buttons, the
 * draw and what follows it.
 */
#include "screens/ChestOpener.h"

#include <string>
#include <string_view>
#include <vector>

#include "audio/AudioController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ShaderProperty.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTween.h"
#include "level/Guns.h"
#include "profile/DataManager.h"
#include "profile/RSettings.h"
#include "screens/StartCanvasController.h"
#include "ui/UIButton.h"

namespace {

void Show(kx::GameObject* go, bool on) {
    if (go != nullptr) go->SetActive(on);
}

template <class T>
void ShowOf(T* c, bool on) {
    if (c != nullptr) c->gameObject().SetActive(on);
}

// Keeps empty parts, so a part's position still matches the skin's index: "a,,b" gives three.
std::vector<std::string> SplitCommas(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return parts;
}

}  // namespace

// The row follows a fixed cycle picked by `count`; chance decides only which skin or which amount
// comes out of it.
ChestReward ChestOpener::Choose(const std::vector<int>& rows, int count, const std::vector<int>& amounts,
                                const Guns& guns, const DataManager& dm, kx::Rng& rng) {
    ChestReward r;
    const int n = static_cast<int>(rows.size());
    // The second modulo keeps a negative count in range: with 5 rows, -1 gives index 4 and 7 gives
    // index 2.
    const int row = n > 0 ? rows[static_cast<size_t>(((count % n) + n) % n)] : 0;
    if (row == kSkinRow) {
        std::vector<std::pair<int, int>> candidates;
        for (size_t i = 0; i < guns.guns.size(); ++i) {
            const GunSettings& g = guns.guns[i];
            const std::vector<std::string> entries = SplitCommas(RSettings::GetString(g.name + "_SKINS"));
            // Stops at the shorter of the two lists. A skin qualifies when its entry mentions
            // "coins" and its stored state is still 0; AppearGift writes 1 for a won skin.
            for (size_t s = 0; s < g.skins.size() && s < entries.size(); ++s)
                if (entries[s].find("coins") != std::string::npos &&
                    dm.GetGunSkin(g.globalIndex, static_cast<int>(s)) == 0)
                    candidates.emplace_back(static_cast<int>(i), static_cast<int>(s));
        }
        // With no skin left to win, a skin row falls through and pays coins.
        if (!candidates.empty()) {
            const auto [gun, skin] = candidates[static_cast<size_t>(rng.Range(0, static_cast<int>(candidates.size())))];
            r.gun = gun;
            r.skin = skin;
            return r;
        }
    }
    // Relies on Range leaving out its upper bound, as the index would otherwise run past the list.
    r.coins = amounts.empty() ? 0 : amounts[static_cast<size_t>(rng.Range(0, static_cast<int>(amounts.size())))];
    return r;
}

// Stands in when a screen has no gun list; being static, the returned reference stays valid.
const Guns& ChestOpener::NoGuns() {
    static const Guns none;
    return none;
}

void ChestOpener::AddToNotif(DataManager& dm, int gun, int skin) {
    std::vector<std::string> notices = dm.gunsSkinsNotifs();
    // Gun 3 with skin 1 is noted as "3-1".
    notices.push_back(std::to_string(gun) + "-" + std::to_string(skin));
    dm.SetGunsSkinsNotifs(notices);
    if (StartCanvasController* menu = StartCanvasController::instance()) menu->UpdGunNotif();
}

void ChestOpener::Awake() {
    _dm = DataManager::instance();
    _ac = AudioController::instance();
}

void ChestOpener::OnEnable() {
    // Looked up again because the instances may not have existed yet when Awake ran.
    if (_dm == nullptr) _dm = DataManager::instance();
    if (_ac == nullptr) _ac = AudioController::instance();
    if (_dm != nullptr) {
        _dm->screenState = DataManager::ScreenState::Menu;
        _dm->popupOpened = true;
    }
    Reset();
    // Has to come after Reset, which switches this button off.
    if (closerBtn != nullptr) closerBtn->SetInteractable(true);
    if (closerImg != nullptr) closerImg->SetColor(normalCloserColor);
    if (_ac != nullptr) _ac->PlayPopUpUp();
}

void ChestOpener::OnDisable() {
    // Hiding the screen midway ends the routine before its last line, so opening_ is cleared here;
    // left set, it would block every later OpenChest.
    if (routine_) StopRoutine(routine_);
    routine_ = {};
    opening_ = false;
    if (_ac != nullptr) _ac->PlayPopUpDown();
}

void ChestOpener::Reset() {
    giftState = 0;
    if (closerBtn != nullptr) closerBtn->SetInteractable(false);
    if (nameText != nullptr) nameText->SetText(Title());
    if (pattern != nullptr) pattern->SetSizeDelta(kRibbonClosed);
    Show(giftCoinsGO, false);
    ShowOf(gunImg, false);
    ShowOf(flashImg, false);
    ShowOf(chestShadowImg, true);
    if (flashImg != nullptr) flashImg->SetColor(kx::Color(1, 1, 1, 1));
    for (kx::Image* img : {chestImg, chestShadowImg}) {
        if (img == nullptr) continue;
        // Tweens left from an earlier opening are stopped before colour, scale and rotation are
        // set, or they would go on overwriting these values.
        kx::Tween::Kill(*img);
        kx::Tween::Kill(img->transform());
        img->SetColor(kx::Color(0, 0, 0, 1));
    }
    if (chestShadowImg != nullptr) {
        chestShadowImg->transform().SetLocalScale({1, 1, 1});
        chestShadowImg->transform().SetLocalEulerAngles({0, 0, 0});
    }
    if (gunMF != nullptr) kx::Tween::Kill(gunMF->transform());
    Show(claimBtnGO, false);
    // Comes last so that the derived screen has the final say over the buttons.
    ResetButtons();
}

void ChestOpener::OpenChest() {
    // A second click during the animation is ignored, so one opening cannot draw twice.
    if (opening_ || !CanOpen()) return;
    Reset();
    opening_ = true;
    routine_ = StartRoutine(OpenChestRoutine());
}

kx::Routine ChestOpener::OpenChestRoutine() {
    if (_ac != nullptr) _ac->PlayChestOpen();
    Show(openBtnGO, false);
    Show(claimBtnGO, false);
    OpeningButtons();
    // This brightening takes 5 seconds and so carries on after the box has burst.
    for (kx::Image* img : {chestImg, chestShadowImg})
        if (img != nullptr) kx::UiTween::Color(*img, kx::Color(1, 1, 1, 1), 5.0f);
    if (chestShadowImg != nullptr) {
        kx::Transform& t = chestShadowImg->transform();
        kx::Tween::Scale(t, 0.7f, 2.0f);
        kx::Tween::ShakeRotation(t, 2.0f, kx::Vector3(0, 0, 30), 10, 30, true);
    }
    co_await kx::WaitForSeconds(2.0f);
    // The swelling is planned for 0.2 s, but the flash replaces the shadow image after 0.05 s, so
    // only its start is seen.
    if (chestShadowImg != nullptr) kx::Tween::Scale(chestShadowImg->transform(), 2.0f, 0.2f).SetEase(kx::Ease::OutSine);
    co_await kx::WaitForSeconds(0.05f);
    ShowOf(flashImg, true);
    ShowOf(chestShadowImg, false);
    AppearGift();
    co_await kx::WaitForSeconds(0.3f);
    if (flashImg != nullptr) kx::UiTween::Color(*flashImg, kx::Color(1, 1, 1, 0), 1.0f);
    co_await kx::NextFrame();
    // Falls about 2.35 s after the start, one frame after the flash begins to fade and well after
    // the prize was stored.
    opening_ = false;
}

// The prize is stored before anything is claimed, so leaving the screen does not lose it.
// AfterGift runs last, once giftState and the saved values are settled.
void ChestOpener::AppearGift() {
    if (nameText != nullptr) nameText->SetText("REWARD");
    if (pattern != nullptr) pattern->SetSizeDelta(kRibbonReward);
    Show(claimBtnGO, true);
    // Without profile data nothing is drawn, and giftState stays 0 from Reset.
    if (_dm == nullptr) return;
    const ChestReward r = Draw();
    lastReward = r;
    if (r.IsSkin()) {
        giftState = 1;
        Show(sharingAddGO, false);
        ShowGun(r.gun, r.skin);
        _dm->SetGunSkin(r.gun, r.skin, 1);
        AddToNotif(*_dm, r.gun, r.skin);
        _dm->tempGunOpen = r.gun;
    } else {
        coinsAmmount = r.coins;
        _dm->SetCurCoins(_dm->curCoins() + coinsAmmount);
        giftState = 2;
        Show(giftCoinsGO, true);
        if (giftCoinsText != nullptr) giftCoinsText->SetText(std::to_string(coinsAmmount));
    }
    AfterGift();
}

void ChestOpener::ShowGun(int gun, int skin) {
    // Comes before the index check, so the image appears even when there is no model to put in it.
    ShowOf(gunImg, true);
    if (guns == nullptr || gun < 0 || gun >= static_cast<int>(guns->guns.size())) return;
    const GunSettings& g = guns->guns[static_cast<size_t>(gun)];
    if (gunMF != nullptr) {
        gunMF->mesh = g.mesh;
        gunMF->material = gunChestMat;
        kx::Transform& t = gunMF->transform();
        kx::Tween::Kill(t);
        t.SetLocalEulerAngles({0, 0, 0});
        // 1825 degrees is five full turns plus 25, so from the zeroed rotation the gun comes to
        // rest at 25.
        kx::Tween::LocalRotateAdd(t, {0, 1825, 0}, 4.0f).SetEase(kx::Ease::OutElastic, 1.0f, 1.0f);
    }
    if (gunChestMat) {
        if (skin >= 0 && skin < static_cast<int>(g.skins.size()) && g.skins[static_cast<size_t>(skin)].skin)
            gunChestMat->SetTexture(kx::ShaderProperty::MainTex, g.skins[static_cast<size_t>(skin)].skin);
        if (g.materialMask) gunChestMat->SetTexture(kx::ShaderProperty::ToonMask, g.materialMask);
        gunChestMat->SetFloat(kx::ShaderProperty::Fade, 1.0f);
        if (gunMF != nullptr) {
            kx::Material* m = gunChestMat.get();
            // Runs Fade from 1 down to 0 over 4 seconds, as long as the spin. Both lambdas hold a
            // raw pointer, so the material has to outlive the tween.
            kx::Tween::To(
                *gunMF, [m] { return m->GetFloat(kx::ShaderProperty::Fade); },
                [m](float v) { m->SetFloat(kx::ShaderProperty::Fade, v); }, 0.0f, 4.0f);
        }
    }
}

// The reward side of the menu: free box timer, star box progress, level rewards, daily bonus,
// box hand-overs and the flights.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "audio/AudioController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTween.h"
#include "profile/DataManager.h"
#include "profile/DefaultSettings.h"
#include "profile/TimeManager.h"
#include "screens/StartCanvasController.h"

namespace {

// Scene references may be left unset; a null object is skipped.
void Show(kx::GameObject* go, bool on) {
    if (go != nullptr) go->SetActive(on);
}

const std::string kFreeKey(DefaultSettings::KEY_NONGAME_LOOTBOX_FREE_TIME);

// Bumps a target that just received something.
void Bump(kx::Transform& t) {
    // A second hit within 0.2 s would leave two scale tweens fighting over one transform, so the
    // first is stopped and the bump restarts from 1.1.
    kx::Tween::Kill(t);
    t.SetLocalScale({1.1f, 1.1f, 1});
    kx::Tween::Scale(t, 1.0f, 0.2f);
}

}  // namespace

// Brings the free box and the star box in line with stored state. With the time service ready, a
// stored stamp gives the seconds left, and zero or less means the box is due; with no stamp, a new
// countdown begins. Without the service, timeToGift is left as it was and the display alone is
// refreshed.
void StartCanvasController::Variables() {
    if (levelNumText != nullptr) levelNumText->SetText(LevelText());
    if (CV::TimeManager* tm = TimeService(); tm != nullptr && tm->IsReady()) {
        if (tm->HasKey(kFreeKey)) {
            timeToGift = static_cast<float>(tm->FireTimeWithTimeInterval(DefaultSettings::giftFreeTime, kFreeKey));
            if (timeToGift <= 0) {
                timeToGift = 0;
                GiftReady();
            } else {
                UpdateGift();
            }
        } else {
            RunNewFreeLootBox();
        }
    } else {
        UpdateGift();
    }
    UpdateChestStars();
}

void StartCanvasController::RunNewFreeLootBox() {
    // A free box still waiting to be opened blocks a new countdown, so the stamp is not reset
    // while giftFree is above 0.
    if (_dm != nullptr && _dm->giftFree() <= 0) {
        timeToGift = static_cast<float>(DefaultSettings::giftFreeTime);
        // Update compares whole seconds with this field, and a running countdown gives no negative
        // value, so -1 forces the text to be redrawn on the next frame.
        timeToGiftInt = -1;
        if (CV::TimeManager* tm = TimeService()) tm->ResetTimeStampForKey(kFreeKey, 0);
    }
    UpdateGift();
}

void StartCanvasController::GiftReady() {
    // Stores 1 instead of adding, so Variables may come here again on a later focus without piling
    // up boxes. It has to precede UpdateGift, which reads the value back; the freeChestReady
    // callback does fire again on such a repeat.
    if (_dm != nullptr) _dm->SetGiftFree(1);
    UpdateGift();
    if (freeChestReady) freeChestReady();
}

void StartCanvasController::UpdateGift() {
    const bool ready = _dm != nullptr && _dm->giftFree() > 0;
    // While a countdown runs, the text belongs to UpdateGiftTimer; writing it here as well would
    // make the label jump.
    if (giftTimeText != nullptr && (ready || timeToGift <= 0)) giftTimeText->SetText(ready ? "READY" : "0h 0min");
    for (kx::GameObject* go : freeChestGlowsGO) Show(go, ready && BoxesShown());
}

// From one hour up it shows hours and minutes, below that minutes and seconds: 3725 gives "1h
// 2min", 125 gives "2m 5sec". Negative input counts as 0. The returned view points into out, so it
// is valid for as long as the caller's buffer.
std::string_view StartCanvasController::GiftTimerText(int t, TimerText& out) {
    t = std::max(t, 0);
    const int h = t / 3600, m = (t % 3600) / 60, sec = t % 60;
    const int len = t >= 3600 ? std::snprintf(out.data(), out.size(), "%dh %dmin", h, m)
                              : std::snprintf(out.data(), out.size(), "%dm %dsec", m, sec);
    // snprintf returns the length it wanted, which can exceed the buffer, or a negative number on
    // failure. The clamp keeps the view within the characters written.
    return {out.data(), static_cast<size_t>(std::clamp(len, 0, static_cast<int>(out.size()) - 1))};
}

std::string StartCanvasController::GiftTimerText(int t) {
    TimerText buf;
    // The copy is needed because the view refers to buf, which dies on return.
    return std::string(GiftTimerText(t, buf));
}

void StartCanvasController::UpdateGiftTimer(int t) {
    // Once a second while the menu is up: formatted in place, nothing allocated.
    TimerText buf;
    const std::string_view text = GiftTimerText(t, buf);
    if (giftTimeText != nullptr) giftTimeText->SetText(text);
    if (freeChestTimeText) freeChestTimeText(text);
}

void StartCanvasController::UpdateChestStars() {
    if (_dm == nullptr) return;
    // Stars still flying are stored already; the button shows them as they land.
    chestStarsStored_ = _dm->curChestStars();
    // With 5 stars stored and 2 still flying the button shows 3, and each landing then adds one.
    chestStarsShown_ = std::max(chestStarsStored_ - starsInFlight, 0);
    DrawChestStars(chestStarsShown_);
}

void StartCanvasController::DrawChestStars(int n) {
    const int slots = static_cast<int>(starChestStars.size());
    // An empty slot list would otherwise count as full, since n >= 0 holds for it.
    const bool ready = slots > 0 && n >= slots;
    if (starChestReadyText != nullptr) starChestReadyText->SetText(ready ? "READY" : "");
    for (int i = 0; i < slots; ++i) {
        if (starChestStars[i] == nullptr) continue;
        // A full box makes its stars transparent so that the READY text stands alone. Otherwise
        // the first n slots take the ready colour and the rest the waiting one.
        starChestStars[i]->SetColor(ready ? kx::Color(0, 0, 0, 0) : (i < n ? starReadyColor : starWaitColor));
    }
    for (kx::GameObject* go : starChestGlowsGO) Show(go, ready && BoxesShown());
}

// Counts a label from one number to another along a smoothstep curve, slow at both ends. From 100
// to 200, a quarter of the time gives s = 0.15625 and shows 115, and half the time shows 150. It
// changes text alone; callers store the balance beforehand.
kx::Routine StartCanvasController::TextLabelUpdate(kx::Text* label, int from, int to, float delay) {
    if (delay > 0) co_await kx::WaitForSeconds(delay);
    float t = 0;
    while (true) {
        t += kx::Time::deltaTime();
        const float p = std::clamp(t / kCountSeconds, 0.0f, 1.0f);
        const float s = 3 * p * p - 2 * p * p * p;
        // The last step takes the target itself, because the float blend could truncate to one
        // less or lose digits of a large balance.
        const int v = p >= 1 ? to : static_cast<int>(static_cast<float>(to) * s + static_cast<float>(from) * (1 - s));
        if (label != nullptr) {
            char buf[16];
            const int len = std::snprintf(buf, sizeof buf, "%d", v);
            label->SetText(std::string_view(buf, static_cast<size_t>(std::max(len, 0))));
        }
        if (t >= kCountSeconds) break;
        co_await kx::NextFrame();
    }
}

void StartCanvasController::GetCoinsFromGame() {
    if (_dm == nullptr) return;
    const int add = _dm->levelCoins();
    const int before = _dm->curCoins();
    // Balance and the level's coins are stored together before anything moves.
    _dm->SetInts({{DataManager::kCurCoins, before + add}, {DataManager::kLevelCoins, 0}});
    // The count starts after 1 s, just ahead of the first coin's landing at 1.3 s.
    kx::Component::StartRoutine(TextLabelUpdate(coinsAddText, before, before + add, 1.0f));
    // A small reward sends no more coins than it is worth: 3 coins give at most 3 icons.
    MakeCoins(playPos, std::min(add, kMaxFlyingCoins));
}

void StartCanvasController::MakeStars() {
    if (_dm == nullptr) return;
    const int earned = _dm->levelStars();
    if (earned <= 0) return;
    // Stored together before anything moves, like the coins: a flight cut short loses nothing,
    // and a landing star touches no storage.
    _dm->SetCurChestStars(_dm->curChestStars() + earned);
    _dm->SetLevelStars(0);
    if (starChestUpdate) starChestUpdate();
    int flying = 0;
    // An inactive pool star is a free one. The loop below skips by the same test, so it finds as
    // many stars as were counted here.
    for (kx::RectTransform* star : starPool) flying += star != nullptr && !star->gameObject().activeSelf() ? 1 : 0;
    flying = std::min(flying, earned);  // the surplus lands at once
    // Must be raised before UpdateChestStars, which subtracts it. With 3 earned and one free star,
    // two show at once and the third when its flight ends.
    starsInFlight += flying;
    UpdateChestStars();
    kx::Vector2 offset{0, 0};
    int made = 0;
    for (kx::RectTransform* star : starPool) {
        if (made >= flying) break;
        if (star == nullptr || star->gameObject().activeSelf()) continue;
        // The offset accumulates from star to star, so they fan out upwards instead of
        // overlapping: the third ends 75 to 150 units above playPos.
        offset.x += rng.Range(-50.0f, 50.0f);
        offset.y += rng.Range(25.0f, 50.0f);
        FlyStar(*star, made++, offset);
    }
}

// Sends one star up from the play button and then, from the first tween's completion, into the
// star box. Star i waits 0.2 * i seconds, rises for 1 s and drops for 0.5 s, so the third (i = 2)
// lands after 1.9 s.
void StartCanvasController::FlyStar(kx::RectTransform& star, int i, kx::Vector2 offset) {
    star.gameObject().SetActive(true);
    star.SetAnchoredPosition(playPos);
    star.transform().SetLocalScale({0, 0, 1});
    const float delay = 0.2f * static_cast<float>(i);
    kx::RectTransform* s = &star;
    kx::Tween::Scale(star.transform(), 1.0f, 0.3f).SetDelay(delay);
    kx::UiTween::AnchorPos(star, playPos + offset, 1.0f)
        .SetEase(kx::Ease::OutSine)
        .SetDelay(delay)
        .OnComplete([this, s] {
            kx::UiTween::AnchorPos(*s, starBoxPos, 0.5f).SetEase(kx::Ease::InSine).OnComplete([this, s] {
                // Deactivating the star is also what returns it to the pool for MakeStars.
                s->gameObject().SetActive(false);
                starsInFlight = std::max(starsInFlight - 1, 0);
                if (chestStarBtn != nullptr) Bump(chestStarBtn->transform());
                if (_ac != nullptr) _ac->PlayStarDrop();
                // The cap matters when the stored count has shrunk during the flight: a late star
                // then cannot show more than is stored.
                chestStarsShown_ = std::min(chestStarsShown_ + 1, chestStarsStored_);
                DrawChestStars(chestStarsShown_);
            });
        });
}

// Scatters up to count free pool coins around pos and sends them to the coin icon one after
// another. It is pure show: callers have stored the amount, so a short or busy pool loses no
// coins.
void StartCanvasController::MakeCoins(kx::Vector2 pos, int count) {
    if (count <= 0) return;
    kx::Vector2 offset{0, 0};
    int made = 0;
    for (kx::RectTransform* coin : coinPool) {
        if (made >= count) break;
        if (coin == nullptr || coin->gameObject().activeSelf()) continue;  // still flying
        offset.x += rng.Range(-80.0f, 80.0f);
        offset.y += rng.Range(-80.0f, 80.0f);
        coin->gameObject().SetActive(true);
        coin->SetAnchoredPosition(pos);
        coin->transform().SetLocalScale({1, 1, 1});
        kx::UiTween::AnchorPos(*coin, pos + offset, 0.5f).SetEase(kx::Ease::OutSine);
        ++coinsInFlight;
        kx::UiTween::AnchorPos(*coin, coinIconPos, 0.5f)
            .SetEase(kx::Ease::InSine)
            .SetDelay(0.8f + 0.1f * static_cast<float>(made))
            .OnComplete([this, coin] {
                coin->gameObject().SetActive(false);
                --coinsInFlight;
                if (coinAddIcon != nullptr) Bump(coinAddIcon->transform());
                if (_ac != nullptr) _ac->PlayPickUPCoin();
            });
        ++made;
    }
}

void StartCanvasController::DailyBonusChecked() {
    if (_dm != nullptr && _dm->dailyBonusCoins() > 0) OpenDailyBonus();
}

// Pays the pending bonus into the balance as the panel opens, so closing the app before the claim
// does not lose it. The start routine and the bonus event can both lead here; once the pending
// amount is 0, a second call returns early.
void StartCanvasController::OpenDailyBonus() {
    if (_dm == nullptr) return;
    const int a = _dm->dailyBonusCoins();
    if (a <= 0) return;
    if (dailyBonusCoinsText != nullptr) dailyBonusCoinsText->SetText("+" + std::to_string(a));
    _dm->SetCurCoins(_dm->curCoins() + a);
    _dm->SetDailyBonusCoins(0);
    // Adds up, so a further bonus arriving before the claim is included in the animation.
    dailyBonusShown_ += a;
    Show(reviewNode, false);  // the bonus has the floor; the review can wait for a later visit
    if (dailyBonusNode != nullptr) {
        dailyBonusNode->SetActive(true);
        dailyBonusNode->transform().SetLocalScale({0.6f, 0.6f, 1});
        kx::Tween::Scale(dailyBonusNode->transform(), 1.0f, 0.35f).SetEase(kx::Ease::OutBack);
    }
    if (_ac != nullptr) _ac->PlayPopUpUp();
}

// Plays the coin show for a bonus that OpenDailyBonus has already banked; the balance is not
// touched. With 150 now stored and a bonus of 50, the label runs from 100 to 150. The shown amount
// is cleared first, so a second tap just hides the panel.
void StartCanvasController::ClaimDailyBonus() {
    if (_dm == nullptr || dailyBonusShown_ <= 0) {
        Show(dailyBonusNode, false);
        return;
    }
    const int a = dailyBonusShown_;
    dailyBonusShown_ = 0;
    const int now = _dm->curCoins();
    kx::Component::StartRoutine(TextLabelUpdate(coinsAddText, now - a, now, 1.0f));
    MakeCoins(dailyBonusPos, kMaxFlyingCoins);
    Show(dailyBonusNode, false);
    if (_ac != nullptr) _ac->PlayButton();
}

// Expects the amount to be in the balance already: the label starts at the balance minus the gift
// and climbs to the stored value.
void StartCanvasController::GetCoinsFromGift(int ammount, kx::Vector2 from) {
    if (_dm == nullptr) return;
    const int now = _dm->curCoins();
    kx::Component::StartRoutine(TextLabelUpdate(coinsAddText, now - ammount, now, 1.0f));
    MakeCoins(from, kMaxFlyingCoins);
}

kx::Routine StartCanvasController::AskUserNotif() {
    co_await kx::WaitForSeconds(1.0f);
    if (_dm != nullptr) _dm->SetNotifyMute(false);
}

void StartCanvasController::GetGift(kx::Vector2 from, bool coins, int ammount) {
    if (coins) GetCoinsFromGift(ammount, from);
    if (_dm != nullptr && _dm->notifyMute()) kx::Component::StartRoutine(AskUserNotif());
    Show(chestFreeNode, false);
    // StartRoutine polls this flag, so clearing it releases the rewards that waited behind the
    // box.
    chestOnScreen = false;
    if (_dm != nullptr) _dm->popupOpened = false;
    // The first box leads straight to the gun screen, once, since the flag is cleared right after.
    if (_dm != nullptr && _dm->firstLootbox()) {
        SwitchGuns();
        _dm->SetFirstLootbox(false);
    }
}

// Unlike GetGift it leaves chestOnScreen alone, because the start routine does not wait for the
// star box.
void StartCanvasController::GetStarsGift(kx::Vector2 from, bool coins, int ammount) {
    if (coins) GetCoinsFromGift(ammount, from);
    if (_dm != nullptr && _dm->notifyMute()) kx::Component::StartRoutine(AskUserNotif());
    Show(chestStarNode, false);
    if (_dm != nullptr) _dm->popupOpened = false;
}

// Leaves chestOnScreen to the caller; SwitchMain sets it after this returns.
void StartCanvasController::OpenFreeGiftAsAds() {
    if (chestFreeNode != nullptr) chestFreeNode->SetActive(true);
    if (_dm != nullptr) {
        _dm->screenState = DataManager::ScreenState::Menu;
        _dm->popupOpened = true;
    }
    if (openFreeAsAd) openFreeAsAd();
}

void StartCanvasController::ChestClosed() {
    chestOnScreen = false;
    Show(chestFreeNode, false);
    if (_dm != nullptr) _dm->popupOpened = false;
}

// Expects the price to be deducted already: with 300 left after paying 200, the label counts down
// from 500 to 300 without delay.
void StartCanvasController::SkinBought(int cost) {
    if (_ac != nullptr) _ac->PlayBuyBtn();
    if (_dm == nullptr) return;
    const int now = _dm->curCoins();
    kx::Component::StartRoutine(TextLabelUpdate(coinsAddText, now + cost, now, 0.0f));
}

// Presents the result without paying it. Coins and stars stay pending until StartRoutine animates
// them or CreditLevelNow books them.
void StartCanvasController::OpenComplete() {
    if (completeNode == nullptr || _dm == nullptr) return;
    completeOnScreen = true;
    _dm->popupOpened = true;
    // Shown without the + 1 that LevelText adds: with curLevel at 5, the panel names level 5 while
    // the menu offers level 6.
    if (completeLevelText != nullptr) completeLevelText->SetText("LEVEL " + std::to_string(_dm->curLevel()));
    if (completeCoinsText != nullptr) completeCoinsText->SetText("+" + std::to_string(_dm->levelCoins()));
    completeNode->SetActive(true);
    kx::Transform& t = completeNode->transform();
    t.SetLocalScale({0.5f, 0.5f, 1});
    kx::Tween::Scale(t, 1.0f, 0.5f).SetEase(kx::Ease::OutBack).SetDelay(0.3f);
    const int earned = _dm->levelStars();
    for (size_t i = 0; i < completeStars.size(); ++i) {
        kx::Image* star = completeStars[i];
        if (star == nullptr) continue;
        star->SetColor(kx::Color(0.2f, 0.2f, 0.35f, 0.25f));
        // With 2 stars earned, the first two light up after 1.0 s and 1.2 s and the rest stay dim.
        // The 0.01 s tween serves as the timer for that callback.
        if (static_cast<int>(i) >= earned) continue;
        kx::Transform& st = star->transform();
        const int n = static_cast<int>(i) + 1;
        // Each earned star lights up in turn with its own cue.
        kx::Tween::Scale(st, 1.0f, 0.01f).SetDelay(1.0f + 0.2f * static_cast<float>(i)).OnComplete([this, star, n] {
            star->SetColor(completeStarColor);
            star->transform().SetLocalScale({1.3f, 1.3f, 1});
            kx::Tween::Scale(star->transform(), 1.0f, 0.5f).SetEase(kx::Ease::OutBack);
            if (_ac != nullptr) _ac->PlayPickUPStar(n);
        });
    }
}

// Taking the pending amounts to zero makes a repeated call harmless, and keeps the next visit to
// the menu from paying them again.
void StartCanvasController::CreditLevelNow() {
    // A run started from the panel skips the flights, so the level's rewards land here, once.
    if (_dm == nullptr) return;
    const int coins = _dm->levelCoins(), stars = _dm->levelStars();
    // Each balance is stored with the pending amount it takes, so a kill can neither drop nor repeat it.
    if (coins > 0) _dm->SetInts({{DataManager::kCurCoins, _dm->curCoins() + coins}, {DataManager::kLevelCoins, 0}});
    if (stars > 0)
        _dm->SetInts({{DataManager::kCurChestStars, _dm->curChestStars() + stars}, {DataManager::kLevelStars, 0}});
    if (coinsAddText != nullptr) coinsAddText->SetText(std::to_string(_dm->curCoins()));
    UpdateChestStars();
}

// Clearing completeOnScreen lets StartRoutine carry on, which then pays the pending rewards with
// their flights.
void StartCanvasController::CompleteHome() {
    if (!completeOnScreen) return;
    completeOnScreen = false;
    Show(completeNode, false);
    if (_dm != nullptr) _dm->popupOpened = false;
    if (_ac != nullptr) _ac->PlayPopUpDown();
}

// completeOnScreen stays set, so StartRoutine keeps waiting and no flight begins while the run is
// loading. The playing_ test stops a second tap from crediting or stepping the level again.
void StartCanvasController::CompleteNext() {
    if (!completeOnScreen || playing_) return;
    CreditLevelNow();
    PlayPressed();
}

void StartCanvasController::CompleteRestart() {
    if (!completeOnScreen || playing_) return;
    // Rewards are booked before the level steps back, so replaying does not forfeit them. With
    // curLevel at 5, level 5 was just finished; 4 makes the next run level 5 again.
    CreditLevelNow();
    // The level just finished, once more.
    if (_dm != nullptr && _dm->curLevel() > 0) _dm->SetCurLevel(_dm->curLevel() - 1);
    PlayPressed();
}

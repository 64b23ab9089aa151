/*
 * Runs the menu: it prepares the view under the closed cover, counts down the free box and
 * switches between main view, gun list and panels. Start sets the nodes and opens the cover, then
 * StartRoutine waits for the free box and the level panel to close before it pays pending rewards.
 * The data manager's screenState and popupOpened steer the back button, while chestOnScreen and
 * completeOnScreen hold the routine back. Starting a run sets playing_, which blocks further
 * starts.
 */
#include "screens/StartCanvasController.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <system_error>

#include "ads/AdsManager.h"
#include "audio/AudioController.h"
#include "audio/HapticFeedback.h"
#include "audio/TapticImpact.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/services/gameservices/GameServices.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "level/Guns.h"
#include "platform/GameCenterManager.h"
#include "profile/DataManager.h"
#include "profile/DefaultSettings.h"
#include "profile/RSettings.h"
#include "profile/TimeManager.h"
#include "screens/CloudProgressNodeScript.h"
#include "screens/GlobalSplash.h"
#include "ui/TextLinkHandle.h"

namespace {

void Show(kx::GameObject* go, bool on) {
    if (go != nullptr) go->SetActive(on);
}

bool Shown(const kx::GameObject* go) { return go != nullptr && go->activeSelf(); }

// Accepts text just when the whole of it, spaces at the ends aside, is one number: " 12 " gives
// 12, while "12x" fails because parsing stops before the x. from_chars does not skip leading
// spaces itself, hence the trimming. An out-of-range number fails through ec.
template <class T>
bool ParseWhole(std::string_view text, T& out) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

StartCanvasController::~StartCanvasController() {
    if (instance_ == this) instance_ = nullptr;
}

void StartCanvasController::Awake() {
    // The first controller to wake keeps the slot. The services fetched below may be null, so
    // later code tests them before use.
    if (instance_ == nullptr) instance_ = this;
    _dm = DataManager::instance();
    _ac = AudioController::instance();
    _gs = GlobalSplash::instance();
}

void StartCanvasController::OnEnable() {
    // A handle of 0 means not subscribed, so enabling twice adds no second listener.
    if (timeListener_ == 0)
        timeListener_ = CV::TimeManager::OnTimeManagerUpdated.Add([this](CV::TimeManager*) { Variables(); });
    if (bonusListener_ == 0) bonusListener_ = DataManager::OnDailyBonusChecked.Add([this] { DailyBonusChecked(); });
}

// The listeners capture this, so they must be removed before the object goes; OnDestroy calls here
// for that reason. Zeroed handles let the next OnEnable subscribe again.
void StartCanvasController::OnDisable() {
    CV::TimeManager::OnTimeManagerUpdated.Remove(timeListener_);
    DataManager::OnDailyBonusChecked.Remove(bonusListener_);
    timeListener_ = bonusListener_ = 0;
}

void StartCanvasController::OnDestroy() {
    OnDisable();
    if (instance_ == this) instance_ = nullptr;
}

void StartCanvasController::OnApplicationFocus(bool hasFocus) {
    // Update counts frame time, which does not cover time spent in the background, so the
    // countdown is taken afresh from the time service on return.
    if (hasFocus) Variables();
}

CV::TimeManager* StartCanvasController::TimeService() {
    // A service set on the component takes precedence over the shared one.
    return timeManager != nullptr ? timeManager : CV::TimeManager::Instance();
}

CV::AdsManager* StartCanvasController::Ads() { return ads != nullptr ? ads : CV::AdsManager::Instance(); }

std::string StartCanvasController::LevelText() const {
    // curLevel counts from 0, so a new profile reads "LEVEL 1".
    return "LEVEL " + std::to_string(_dm != nullptr ? _dm->curLevel() + 1 : 1);
}

// The order matters: the cover closes first and opens again after the nodes, texts and popups are
// set, so the player does not see them switch. Without a data manager the cover stays closed.
void StartCanvasController::Start() {
    if (_gs != nullptr) _gs->JustClose();
    if (_dm == nullptr) return;
    Show(termsAndPrivacyTxt, !_dm->TermsAndPrivacyAccepted());
    _dm->screenState = DataManager::ScreenState::Menu;
    if (_ac != nullptr) _ac->MusicToMain();
    if (coinsAddText != nullptr) coinsAddText->SetText(std::to_string(_dm->curCoins()));
    Show(settingsNode, false);
    Show(dailyBonusNode, false);
    Show(reviewNode, false);
    Show(leaderboardNode, false);
    Show(chestFreeNode, false);
    Show(chestStarNode, false);
    Show(completeNode, false);
    SwitchMain();
    // Has to follow SwitchMain, which may have opened the free box; the level panel then stays
    // away so the two do not stack.
    if (_dm->toHomeFromGame && _dm->gameWin && !chestOnScreen) OpenComplete();
    Variables();
    HideUIOnStart();
    // REPLAY appears when the last game was lost and the first tutorial is done.
    if (playBtnText != nullptr) playBtnText->SetText(_dm->gameWin || !_dm->firstTutorCompleted() ? "PLAY" : "REPLAY");
    _dm->firstSession = false;
    // Starts small and transparent; StartRoutine later grows and fades it in. This comes after
    // SwitchMain, which sets the picture and colour.
    if (glitchImage != nullptr) {
        glitchImage->transform().SetLocalScale({0.6f, 0.6f, 1});
        glitchImage->SetAlpha(0);
    }
    if (_gs != nullptr) _gs->OpenSplash();
    if (guns != nullptr) UpdGunsSettings(*guns, _dm->gunsInGame);
    // The qualified name is needed: this class has its own StartRoutine, which hides the base
    // method that runs a routine.
    kx::Component::StartRoutine(StartRoutine());
    _dm->tempGunOpen = -1;
    // The node opens once, since the flag is cleared here; while the tutorial is still due, the
    // flag is kept for a later start.
    if (_dm->showCrossAfterTutor && !_dm->showTutor()) {
        if (cloudProgress != nullptr) cloudProgress->OpenNode(1);
        _dm->showCrossAfterTutor = false;
    }
}

// Shows as well as hides: the listed objects appear once the first tutorial is completed.
void StartCanvasController::HideUIOnStart() {
    for (kx::GameObject* go : hideList) Show(go, BoxesShown());
}

bool StartCanvasController::BoxesShown() const { return _dm != nullptr && _dm->firstTutorCompleted(); }

// Sets the main view for a fresh start of the menu. A return from a game after the tutorial counts
// as a played level and shows the result art in place of the logo; otherwise the logo is shown.
void StartCanvasController::SwitchMain() {
    if (_dm == nullptr) return;
    _dm->screenState = DataManager::ScreenState::Menu;
    Show(mainNode, true);
    Show(gunsBtnNode, true);
    Show(gunsNode, false);
    UpdateGunsBtn();
    Show(rateBtnGO, true);
    if (_dm->firstTutorCompleted() && _dm->toHomeFromGame) {
        _dm->sessionLevels += 1;
        CV::AdsManager* ad = Ads();
        // sessionLevels is reset just when the box is offered. With a threshold of 3 and no ad
        // ready on the third return, the count stays and the fourth return tries again.
        if (_dm->sessionLevels >= RSettings::GetInt("PlaysToGold") && _dm->IsInternetAvailable() && ad != nullptr &&
            ad->IsRewardedAdAvailable()) {
            OpenFreeGiftAsAds();
            _dm->sessionLevels = 0;
            chestOnScreen = true;
        }
        Show(logo, false);
        // Index 0 of the colours and sprites is for a win, 1 for a loss.
        const int k = _dm->gameWin ? 0 : 1;
        if (glitchBg1 != nullptr) {
            glitchBg1->gameObject().SetActive(true);
            glitchBg1->SetColor(glitchBgColors[k]);
        }
        if (glitchBg2 != nullptr) glitchBg2->gameObject().SetActive(true);
        if (glitchImage != nullptr) {
            glitchImage->gameObject().SetActive(true);
            if (glitchSprites[k]) glitchImage->SetSprite(glitchSprites[k]);
            // SetColor replaces alpha too, so the current alpha is carried over and the fade keeps
            // its state.
            const float alpha = glitchImage->alpha();
            kx::Color c = glitchColors[k];
            c.a = alpha;
            glitchImage->SetColor(c);
            if (glitchSprites[k]) glitchImage->SetNativeSize();
        }
    } else {
        Show(logo, true);
        if (glitchBg1 != nullptr) glitchBg1->gameObject().SetActive(false);
        if (glitchBg2 != nullptr) glitchBg2->gameObject().SetActive(false);
        if (glitchImage != nullptr) glitchImage->gameObject().SetActive(false);
    }
    UpdGunNotif();
}

// Holds the menu's animations until no free box or level panel is open, then shows the result art,
// plays the result sound and pays pending rewards. It checks the flags once per frame, so whoever
// closes those panels must clear them or the rewards keep waiting.
kx::Routine StartCanvasController::StartRoutine() {
    co_await kx::WaitForSeconds(kRoutineWait);
    while (chestOnScreen || completeOnScreen) co_await kx::NextFrame();
    if (glitchImage != nullptr) {
        kx::Tween::Scale(glitchImage->transform(), 1.0f, 0.2f);
        kx::Image* img = glitchImage;
        kx::Tween::To(
            *img, [img] { return img->alpha(); }, [img](float a) { img->SetAlpha(a); }, 1.0f, 0.2f);
    }
    if (_dm == nullptr) co_return;
    if (_ac != nullptr) {
        if (!_dm->gameWin)
            _ac->PlayDefeat();
        else if (_dm->toHomeFromGame)
            _ac->PlayBestScore();
    }
    if (_dm->levelCoins() > 0) GetCoinsFromGame();
    if (_dm->levelStars() > 0) MakeStars();
    // Runs before Review, which holds its prompt back while the bonus panel is open.
    if (_dm->dailyBonusCoins() > 0) OpenDailyBonus();
    Review();
}

// Needs a data manager, which StartRoutine has checked. The higher threshold is tested first: with
// thresholds 5 and 10, a player at 12 who has seen neither gets one prompt, and both flags are
// stored so the lower one does not follow.
void StartCanvasController::Review() {
    // Our own panel stands in for the platform's prompt: showing it is the prompt's success.
    const int n = _dm->curLevel();
    const auto prompt = [this] {
        // Returning false leaves the flags unset, so a prompt that was blocked gets another chance
        // on a later visit.
        if (reviewNode == nullptr || Shown(dailyBonusNode)) return false;
        OpenPanel(reviewNode);
        reviewShown = true;
        return true;
    };
    if (n >= RSettings::GetInt("NotifLevel2") && !_dm->reviewLevel2Showed()) {
        if (prompt()) {
            _dm->SetReviewLevel1Showed(true);
            _dm->SetReviewLevel2Showed(true);
        }
    } else if (n >= RSettings::GetInt("NotifLevel1") && !_dm->reviewLevel1Showed()) {
        if (prompt()) _dm->SetReviewLevel1Showed(true);
    }
}

void StartCanvasController::OpenPanel(kx::GameObject* node) {
    // Returns before popupOpened is set; otherwise a missing node would leave the menu believing a
    // popup was open.
    if (node == nullptr) return;
    node->SetActive(true);
    node->transform().SetLocalScale({0.6f, 0.6f, 1});
    kx::Tween::Scale(node->transform(), 1.0f, 0.3f).SetEase(kx::Ease::OutBack);
    if (_dm != nullptr) _dm->popupOpened = true;
    if (_ac != nullptr) _ac->PlayPopUpUp();
}

void StartCanvasController::ReviewLater() {
    Show(reviewNode, false);
    if (_dm != nullptr) _dm->popupOpened = false;
    if (_ac != nullptr) _ac->PlayPopUpDown();
}

void StartCanvasController::UpdateGunsBtn() {
    // Everything is hidden before the current gun is shown, so an index outside the list leaves
    // the button without a picture.
    for (kx::GameObject* go : gunsBtnRefs) Show(go, false);
    if (_dm == nullptr) return;
    const int cur = _dm->curGun();
    if (cur >= 0 && cur < static_cast<int>(gunsBtnRefs.size())) Show(gunsBtnRefs[cur], true);
}

void StartCanvasController::UpdGunNotif() {
    if (gunNotif == nullptr || _dm == nullptr) return;
    bool any = false;
    // One entry with any text in it is enough to light the marker.
    for (const std::string& s : _dm->gunsSkinsNotifs()) any = any || !s.empty();
    gunNotif->SetActive(any);
}

void StartCanvasController::UpdateGuns() { UpdateGunsBtn(); }

// Overrides gun tuning from remote rows named after the gun plus "_GUN", in the order force,
// bullets, speed: "5,10,0.5" sets 5, 10 and 0.5. It covers the first count guns at most and writes
// straight into the shared records. A row that fails a check leaves its gun unchanged.
void StartCanvasController::UpdGunsSettings(Guns& guns, int count) {
    const int n = std::min<int>(count, static_cast<int>(guns.guns.size()));
    for (int i = 0; i < n; ++i) {
        GunSettings& g = guns.guns[i];
        const std::string row = RSettings::GetString(g.name + "_GUN");
        std::vector<std::string_view> parts;
        std::string_view rest(row);
        while (true) {
            const auto comma = rest.find(',');
            // With no comma left, substr takes the remainder as the last part. An empty row thus
            // gives one empty part and "5,10" gives two, and both fail the size test; "5,10,"
            // gives three but its empty last part fails to parse.
            parts.push_back(rest.substr(0, comma));
            if (comma == std::string_view::npos) break;
            rest.remove_prefix(comma + 1);
        }
        // A row of another shape is someone's typo, not a tuning: the record keeps its values.
        if (parts.size() != 3) continue;
        int force = 0, bullets = 0;
        float speed = 0;
        // Values go to locals until all three have passed, so a bad third field cannot leave a gun
        // half changed.
        if (!ParseWhole(parts[0], force) || !ParseWhole(parts[1], bullets) || !ParseWhole(parts[2], speed)) continue;
        if (force <= 0 || bullets <= 0 || speed <= 0) continue;
        g.shootForce = force;
        g.bullets = bullets;
        g.shootSpeed = speed;
    }
}

// Runs the countdown between two readings of the time service and polls the back button. Reaching
// zero reports the gift once, because timeToGift is then 0 and the branch is skipped.
void StartCanvasController::Update() {
    if (timeToGift > 0) {
        timeToGift -= kx::Time::deltaTime();
        if (timeToGift <= 0) {
            timeToGift = 0;
            GiftReady();
        } else {
            // Adding a half before rounding rounds a fraction up: 59.2 becomes 59.7 and shows 60,
            // 58.9 becomes 59.4 and shows 59. The display therefore does not read zero while time
            // remains.
            const int s = static_cast<int>(std::nearbyint(timeToGift + 0.5f));
            // The text is rebuilt when the whole second changes, not on every frame.
            if (s != timeToGiftInt) {
                timeToGiftInt = s;
                UpdateGiftTimer(s);
            }
        }
    }
    if (kx::Input::BackPressed()) BackPressed();
}

// Undoes the topmost thing on screen, chosen by screenState. On the main view the level panel
// comes first, then any open popup, and the app quits when neither is up.
void StartCanvasController::BackPressed() {
    if (_dm == nullptr) return;
    switch (_dm->screenState) {
        case DataManager::ScreenState::Menu: {
            if (completeOnScreen) {
                CompleteHome();
                return;
            }
            const bool panel = Shown(dailyBonusNode) || Shown(reviewNode) || Shown(leaderboardNode);
            // settingsOpened is tested apart because opening the settings from the main view
            // changes neither screenState nor popupOpened.
            if (!settingsOpened && !_dm->popupOpened && !panel) {
                kx::Application::Quit();
                return;
            }
            if (_ac != nullptr) _ac->PlayPopUpDown();
            CloseSettings();
            _dm->popupOpened = false;
            // Goes through ChestClosed for the free box, which clears chestOnScreen and so frees
            // the waiting start routine.
            HideBoxes();
            if (cloudProgress != nullptr) cloudProgress->CloseAll();
            // The bonus is already in the balance: closing its panel still shows the coins.
            if (Shown(dailyBonusNode)) ClaimDailyBonus();
            Show(reviewNode, false);
            Show(leaderboardNode, false);
            break;
        }
        case DataManager::ScreenState::Window:
            BackToMain();
            break;
        // This state means the settings lie over the gun list, so back closes them and leaves the
        // list open.
        case DataManager::ScreenState::WindowPopup:
            if (_ac != nullptr) _ac->PlayPopUpDown();
            CloseSettings();
            _dm->screenState = DataManager::ScreenState::Window;
            break;
        case DataManager::ScreenState::Undefined:
            break;
    }
}

void StartCanvasController::HideBoxes() {
    // A free box left without a claim lets the start routine go on.
    if (Shown(chestFreeNode)) ChestClosed();
    Show(chestFreeNode, false);
    Show(chestStarNode, false);
}

// The Window state set here is what makes the back button lead to BackToMain instead of quitting.
void StartCanvasController::SwitchGuns() {
    if (_dm == nullptr) return;
    _dm->screenState = DataManager::ScreenState::Window;
    Show(mainNode, false);
    Show(gunsBtnNode, false);
    Show(gunsNode, true);
    Show(rateBtnGO, false);
}

// Restores the main nodes itself instead of calling SwitchMain, which would count another session
// level and might offer the free box again.
void StartCanvasController::BackToMain() {
    if (_dm == nullptr) return;
    _dm->screenState = DataManager::ScreenState::Menu;
    Show(gunsNode, false);
    Show(mainNode, true);
    Show(gunsBtnNode, true);
    // The chosen gun and its notices may have changed while the list was open.
    UpdateGunsBtn();
    UpdGunNotif();
    Show(rateBtnGO, true);
    _dm->tempGunOpen = -1;
}

void StartCanvasController::SettingsPressed() {
    if (settingsOpened) {
        CloseSettings();
        if (_ac != nullptr) _ac->PlayPopUpDown();
    } else {
        OpenSettings();
        if (_ac != nullptr) _ac->PlayPopUpUp();
    }
}

void StartCanvasController::OpenSettings() {
    settingsOpened = true;
    // The state changes over the gun list alone; on the main view it stays Menu.
    if (_dm != nullptr && _dm->screenState == DataManager::ScreenState::Window)
        _dm->screenState = DataManager::ScreenState::WindowPopup;
    // Links in the terms text are switched off beneath the panel, and CloseSettings switches them
    // on again.
    if (termsScript != nullptr) termsScript->SetEnabled(false);
    if (settingsNode != nullptr) {
        settingsNode->SetActive(true);
        settingsNode->transform().SetLocalScale({0.7f, 0.7f, 1});
        kx::Tween::Scale(settingsNode->transform(), 1.0f, 0.25f).SetEase(kx::Ease::OutBack);
    }
    UpdateSettingsIcons();
}

void StartCanvasController::CloseSettings() {
    settingsOpened = false;
    if (termsScript != nullptr) termsScript->SetEnabled(true);
    Show(settingsNode, false);
}

void StartCanvasController::UpdateSettingsIcons() {
    if (_dm == nullptr) return;
    // settingsIcons holds pairs, the sprite for on at base and for muted at base + 1: muted music
    // uses 2 + 1 = 3. A missing sprite leaves the icon as it is.
    const auto set = [this](kx::Image* icon, int base, bool muted) {
        if (icon != nullptr && settingsIcons[base + (muted ? 1 : 0)])
            icon->SetSprite(settingsIcons[base + (muted ? 1 : 0)]);
    };
    set(soundIcon, 0, _dm->soundMute());
    set(musicIcon, 2, _dm->musicMute());
    set(notifIcon, 4, _dm->notifyMute());
    set(vibrateIcon, 6, _dm->vibroMute());
}

void StartCanvasController::SoundPressed() {
    if (_dm == nullptr) return;
    _dm->SetSoundMute(!_dm->soundMute());
    UpdateSettingsIcons();
}

void StartCanvasController::MusicPressed() {
    if (_dm == nullptr) return;
    _dm->SetMusicMute(!_dm->musicMute());
    UpdateSettingsIcons();
}

void StartCanvasController::VibroPressed() {
    if (_dm == nullptr) return;
    _dm->SetVibroMute(!_dm->vibroMute());
    UpdateSettingsIcons();
    // Tested after the toggle, so switching vibration on gives a sample and switching it off stays
    // still.
    if (!_dm->vibroMute()) HapticFeedback::Impact(TapticImpact::Medium);
}

void StartCanvasController::NotifPressed() {
    if (_dm == nullptr) return;
    _dm->SetNotifyMute(!_dm->notifyMute());
    UpdateSettingsIcons();
}

void StartCanvasController::RatePressed() {
    Show(reviewNode, false);
    if (_dm != nullptr) {
        _dm->popupOpened = false;
        _dm->MakeReview();
    }
}

// Fills the rows from the high-level board and opens the panel. With no service or no matching
// board, the score list stays empty and the first row says so.
void StartCanvasController::ShowGC() {
    if (leaderboardNode == nullptr) return;
    std::vector<kx::LeaderboardScore> scores;
    if (CV::GameCenterManager* gcm = CV::GameCenterManager::Instance()) {
        std::string id;
        for (const auto& b : gcm->_leaderboards)
            if (b.name == DataManager::kHighLevelBoard) id = b.androidID;
        if (!id.empty()) scores = gcm->services().LeaderboardData(id);
    }
    for (size_t i = 0; i < leaderboardRows.size(); ++i) {
        kx::Text* row = leaderboardRows[i];
        if (row == nullptr) continue;
        if (i < scores.size()) {
            const kx::LeaderboardScore& s = scores[i];
            // 86400 seconds make a day, so the time of day is dropped and the date is in UTC.
            const long long day = s.reportedAt / 86400;
            // Civil date from days since 1970 (the board keeps Unix seconds).
            long long z = day + 719468, era = (z >= 0 ? z : z - 146096) / 146097, doe = z - era * 146097;
            // Years here begin in March, which puts the leap day last, and 400 of them make an era
            // of 146097 days. Day 0 gives z = 719468, era 4, doe 135080, yoe 369 and so y = 1969,
            // doy 306, mp 10, which ends as 1 January.
            long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
            long long y = yoe + era * 400, doy = doe - (365 * yoe + yoe / 4 - yoe / 100), mp = (5 * doy + 2) / 153;
            long long d = doy - (153 * mp + 2) / 5 + 1, m = mp < 10 ? mp + 3 : mp - 9;
            // January and February still carry the previous March-based year, so they get one
            // more: the 1969 of day 0 becomes 1970.
            y += m <= 2;
            char date[48];
            std::snprintf(date, sizeof date, "%04lld-%02lld-%02lld", y, m, d);
            row->SetText(std::to_string(i + 1) + ".  " + (s.player.empty() ? std::string("YOU") : s.player) +
                         "   LEVEL " + std::to_string(s.score) + "   " + date);
        } else {
            // Row 0 gets here just when there are no scores. Later rows are blanked so text from
            // an earlier opening does not linger.
            row->SetText(i == 0 ? "No scores yet: finish a level!" : "");
        }
    }
    OpenPanel(leaderboardNode);
}

void StartCanvasController::CloseLeaderboard() {
    Show(leaderboardNode, false);
    if (_dm != nullptr) _dm->popupOpened = false;
    if (_ac != nullptr) _ac->PlayPopUpDown();
}

// The link ids "terms" and "privacy" choose a configured address; any other id is ignored.
void StartCanvasController::OnLinkSelection(const std::string& linkId, const std::string&, int) {
    if (_dm == nullptr) return;
    if (linkId == "terms")
        _dm->OpenUrl(RSettings::GetString("TermsUrl"));
    else if (linkId == "privacy")
        _dm->OpenUrl(RSettings::GetString("PrivacyUrl"));
}

void StartCanvasController::TermsAndPrivacyPressed() {
    if (_dm != nullptr) _dm->OpenUrl(RSettings::GetString("PrivacyUrl"));
}

void StartCanvasController::ChangeLevel(int i) {
    if (_dm == nullptr) return;
    // The argument is a step added to the stored level, not a level number.
    _dm->SetCurLevel(_dm->curLevel() + i);
    if (levelNumText != nullptr) levelNumText->SetText(LevelText());
}

void StartCanvasController::UpdateAfterSync() {
    if (levelNumText != nullptr) levelNumText->SetText(LevelText());
    UpdateGunsBtn();
    UpdGunNotif();
}

void StartCanvasController::PlayPressed() {
    if (playing_) return;  // one run per press, however fast the taps
    playing_ = true;
    // Pressing play counts as accepting the terms, so the notice stays hidden on later starts.
    if (_dm != nullptr) _dm->SetTermsAndPrivacyAccepted(true);
    kx::Component::StartRoutine(PlayGameRoutine());
}

void StartCanvasController::PlayWithTutorPressed() {
    if (playing_) return;
    playing_ = true;
    // Stored before the routine begins, so the choice is in place when the game scene loads.
    if (_dm != nullptr) _dm->SetShowTutor(true);
    kx::Component::StartRoutine(PlayGameRoutine());
}

kx::Routine StartCanvasController::PlayGameRoutine() {
    if (_gs != nullptr) _gs->CloseSplash();
    // Matches the cover's 0.5 s closing tween. A shorter wait could start the load with the menu
    // still visible, so the two must change together.
    co_await kx::WaitForSeconds(0.5f);
    kx::SceneManager::LoadSceneAsync("Game");
    co_await kx::NextFrame();
}

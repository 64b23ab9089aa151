#pragma once
// The menu between runs: the level and play button, the result of the run just left, the gun
// button, the settings panel and the back-key layers, plus its reward side (free box countdown,
// star box progress, the coins and stars a finished level brought back, the daily bonus and the
// flights that show them). Every reference is set by the scene builder; a null one is skipped.
//
// Coins and stars are stored before any flight or count-up starts; an animation only shows what
// is stored, so a landing star or coin writes nothing (and allocates nothing).
// Flights use the builder's pools (no object is made while the menu runs). Positions given here
// (playPos, coinIconPos, starBoxPos, dailyBonusPos) are anchored positions in `flightLayer`.
// Times are scaled seconds. Main thread only.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/routine/Routine.h"

namespace kx {
class GameObject;
class Image;
class RectTransform;
class Sprite;
class Text;
}  // namespace kx

namespace CV {
class AdsManager;
class TimeManager;
}  // namespace CV

class AudioController;
class CloudProgressNodeScript;
class DataManager;
class GlobalSplash;
class TextLinkHandle;
struct Guns;

class StartCanvasController : public kx::Component {
public:
    static constexpr float kRoutineWait = 1.0f;   // StartRoutine's first wait
    static constexpr float kCountSeconds = 1.0f;  // a count-up's length
    static constexpr int kMaxFlyingCoins = 10;

    static StartCanvasController* instance() { return instance_; }

    // --- Configured.
    Guns* guns = nullptr;  // the shared gun records (remote tuning is written into them)
    kx::GameObject* mainNode = nullptr;
    kx::GameObject* gunsNode = nullptr;     // the gun screen
    kx::GameObject* gunsBtnNode = nullptr;  // the gun button area
    kx::GameObject* settingsNode = nullptr;
    kx::GameObject* logo = nullptr;
    kx::Text* levelNumText = nullptr;
    kx::Text* playBtnText = nullptr;
    kx::Text* coinsAddText = nullptr;
    std::vector<kx::GameObject*> gunsBtnRefs;  // one picture per gun, by index
    kx::GameObject* gunNotif = nullptr;
    kx::GameObject* rateBtnGO = nullptr;
    kx::GameObject* termsAndPrivacyTxt = nullptr;
    TextLinkHandle* termsScript = nullptr;
    std::vector<kx::GameObject*> hideList;
    // Result sign: index 0 the win look, 1 the loss look.
    kx::Image* glitchImage = nullptr;
    kx::Image* glitchBg1 = nullptr;
    kx::Image* glitchBg2 = nullptr;
    std::array<std::shared_ptr<kx::Sprite>, 2> glitchSprites;
    std::array<kx::Color, 2> glitchColors{};
    std::array<kx::Color, 2> glitchBgColors{};
    // Settings icons: sound on/off, music on/off, reminders on/off, vibration on/off.
    kx::Image* soundIcon = nullptr;
    kx::Image* musicIcon = nullptr;
    kx::Image* notifIcon = nullptr;
    kx::Image* vibrateIcon = nullptr;
    std::array<std::shared_ptr<kx::Sprite>, 8> settingsIcons;
    // Reward side.
    kx::Text* giftTimeText = nullptr;
    std::vector<kx::GameObject*> freeChestGlowsGO;
    std::vector<kx::Image*> starChestStars;
    kx::Text* starChestReadyText = nullptr;
    kx::Color starReadyColor{1, 1, 1, 1};
    kx::Color starWaitColor{0, 0, 0, 0.25f};
    std::vector<kx::GameObject*> starChestGlowsGO;
    kx::RectTransform* chestStarBtn = nullptr;
    kx::RectTransform* coinAddIcon = nullptr;
    kx::RectTransform* flightLayer = nullptr;
    std::vector<kx::RectTransform*> coinPool;  // inactive flying coins
    std::vector<kx::RectTransform*> starPool;  // inactive flying stars
    kx::Vector2 playPos{0, 0}, coinIconPos{0, 0}, starBoxPos{0, 0}, dailyBonusPos{0, 0};
    kx::GameObject* dailyBonusNode = nullptr;
    kx::Text* dailyBonusCoinsText = nullptr;
    // Our own review prompt (the platform has none) and the leaderboard panel.
    kx::GameObject* reviewNode = nullptr;
    kx::GameObject* leaderboardNode = nullptr;
    std::vector<kx::Text*> leaderboardRows;  // filled top to bottom when the panel opens
    // A box screen the menu opens (the free box video offer); shown/hidden by the menu.
    kx::GameObject* chestFreeNode = nullptr;
    kx::GameObject* chestStarNode = nullptr;
    // The level complete panel, shown over the menu after a finished level; the level's coins and
    // stars wait for it (home credits them with the flights, next and restart at once).
    kx::GameObject* completeNode = nullptr;
    kx::Text* completeLevelText = nullptr;
    kx::Text* completeCoinsText = nullptr;
    std::vector<kx::Image*> completeStars;
    kx::Color completeStarColor{1, 0.8f, 0.15f, 1};
    // The cloud progress panel, offered once after the first tutorial.
    CloudProgressNodeScript* cloudProgress = nullptr;
    // Called right after the free box screen is shown as a video offer.
    std::function<void()> openFreeAsAd;
    // Told the free box timer text and readiness (the free box screen's copy).
    std::function<void(std::string_view)> freeChestTimeText;
    std::function<void()> freeChestReady;
    std::function<void()> starChestUpdate;
    // Null: the process services (CV::AdsManager::Instance(), CV::TimeManager::Instance()).
    CV::AdsManager* ads = nullptr;
    CV::TimeManager* timeManager = nullptr;

    // --- State (read only outside).
    bool settingsOpened = false;
    bool chestOnScreen = false;
    float timeToGift = 0;
    int timeToGiftInt = -1;
    bool completeOnScreen = false;
    bool reviewShown = false;  // our review panel was opened this visit
    int coinsInFlight = 0;
    int starsInFlight = 0;
    kx::Rng rng;  // flight offsets; tests may seed it

    ~StartCanvasController() override;

    // --- Buttons.
    void PlayPressed();
    void PlayWithTutorPressed();
    void SwitchGuns();
    void BackToMain();
    void SwitchMain();
    void SettingsPressed();
    void SoundPressed();
    void MusicPressed();
    void VibroPressed();
    void NotifPressed();
    void RatePressed();
    void ShowGC();
    void CloseLeaderboard();
    void ReviewLater();
    void OnLinkSelection(const std::string& linkId, const std::string& linkText, int linkIndex);
    void TermsAndPrivacyPressed();
    void ChangeLevel(int i);
    void UpdateAfterSync();
    void UpdateGuns();
    void UpdGunNotif();
    void SkinBought(int cost);
    // The level complete panel's choices.
    void CompleteHome();
    void CompleteNext();
    void CompleteRestart();
    // The back key (Escape, gamepad B): one layer per press.
    void BackPressed();

    // --- Reward side.
    void Variables();
    void RunNewFreeLootBox();
    void GiftReady();
    void UpdateGift();
    void UpdateGiftTimer(int t);
    void UpdateChestStars();
    void GetCoinsFromGame();
    void MakeStars();
    void DailyBonusChecked();
    void OpenDailyBonus();
    void ClaimDailyBonus();
    void GetCoinsFromGift(int ammount, kx::Vector2 from);
    void GetGift(kx::Vector2 from, bool coins, int ammount);
    void GetStarsGift(kx::Vector2 from, bool coins, int ammount);
    void OpenFreeGiftAsAds();
    void ChestClosed();
    void MakeCoins(kx::Vector2 pos, int count);
    kx::Routine TextLabelUpdate(kx::Text* label, int from, int to, float delay);

    // "3h 59min" from one hour up, else "12m 5sec" (t clamped to 0 or more). The first form
    // writes into `out` and returns a view of it.
    using TimerText = std::array<char, 32>;
    static std::string_view GiftTimerText(int t, TimerText& out);
    static std::string GiftTimerText(int t);
    // The remote "<name>_GUN" rows ("force,bullets,speed") into the first `count` records. A row
    // of another length, or with a part that is not a number, leaves its record alone.
    static void UpdGunsSettings(Guns& guns, int count);

    // "LEVEL #" with curLevel + 1.
    std::string LevelText() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    // The boxes, the leaderboard and the gun button wait for the first finished tutorial.
    bool BoxesShown() const;
    void HideUIOnStart();
    void UpdateGunsBtn();
    void OpenSettings();
    void CloseSettings();
    void UpdateSettingsIcons();
    void HideBoxes();
    void Review();
    void OpenPanel(kx::GameObject* node);
    kx::Routine StartRoutine();
    kx::Routine PlayGameRoutine();
    kx::Routine AskUserNotif();
    void FlyStar(kx::RectTransform& star, int i, kx::Vector2 offset);
    void DrawChestStars(int n);
    void OpenComplete();
    void CreditLevelNow();
    CV::TimeManager* TimeService();
    CV::AdsManager* Ads();

    static inline StartCanvasController* instance_ = nullptr;
    DataManager* _dm = nullptr;
    AudioController* _ac = nullptr;
    GlobalSplash* _gs = nullptr;
    bool playing_ = false;
    int dailyBonusShown_ = 0;
    int chestStarsStored_ = 0;  // curChestStars as last read
    int chestStarsShown_ = 0;   // what the star box button shows (landed stars only)  // the bonus on the open panel,
                                // already in the balance
    // Reward callbacks hold this weakly: one that comes after the menu is gone finds it expired.
    std::shared_ptr<StartCanvasController*> self_ = std::make_shared<StartCanvasController*>(this);
    kx::ListenerId timeListener_ = 0;
    kx::ListenerId bonusListener_ = 0;
};

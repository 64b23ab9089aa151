#pragma once
// The player profile: what the player owns and has chosen, kept in the sealed preference store
// (SPrefs), and the hub through which the screens share run-time state. One per process, on a
// persistent object named "DataManager"; the splash calls Init() at launch, which runs the
// start-up: first-run defaults, the trusted time service, the leaderboard sign-in.
//
// Stored values have no cached copy: every getter reads the store and every setter writes (and
// commits) it, so a value whose setter returned survives a crash. Events are raised on the main
// thread after the write. Main thread only.
//
// Timers (free box, daily bonus, reminders) run on CV::TimeManager's trusted clock; they do
// nothing useful before it is ready.
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Random.h"
#include "profile/ProfileServices.h"

namespace kx {
class Texture;
}  // namespace kx

namespace CV {
class TimeManager;
}  // namespace CV

class DataManager : public kx::Component {
public:
    enum class ScreenState { Undefined = 0, Menu = 1, Window = 2, WindowPopup = 3 };

    // Keys of the preference store.
    static constexpr std::string_view kCurCoins = "kgcc";
    static constexpr std::string_view kCurLevel = "kngcl";
    static constexpr std::string_view kCurGun = "kgcgu";
    static constexpr std::string_view kCurSkin = "kgcsk";
    static constexpr std::string_view kLevelCoins = "kglc";
    static constexpr std::string_view kLevelStars = "kgls";
    static constexpr std::string_view kCurChestStars = "kngcs";
    static constexpr std::string_view kStarChestCount = "kngcsc";
    static constexpr std::string_view kFreeChestCount = "kngcfc";
    static constexpr std::string_view kGiftFree = "knglf";
    static constexpr std::string_view kDailyBonusCoins = "kgmc";
    static constexpr std::string_view kShowTutor = "kgst";
    static constexpr std::string_view kFirstTutorCompleted = "kgtc";
    static constexpr std::string_view kFirstLootbox = "kngfl";
    static constexpr std::string_view kSoundMute = "kngsm";
    static constexpr std::string_view kMusicMute = "kngmm";
    static constexpr std::string_view kVibroMute = "kngvm";
    static constexpr std::string_view kNotifyMute = "kngnm";
    static constexpr std::string_view kReviewLevel1Showed = "reviewLevel1Showed";
    static constexpr std::string_view kReviewLevel2Showed = "reviewLevel2Showed";
    static constexpr std::string_view kGunsSkinsNotifs = "kngagsn";  // unsealed
    static constexpr std::string_view kTermsAndPrivacyAccepted = "ktapa";
    static constexpr std::string_view kFirstRunMarker = "kgfr";
    // Skin ownership: "kngag_" + gun + "_" + skin.
    static constexpr std::string_view kGunSkinPrefix = "kngag_";
    // The leaderboard of the highest level.
    static constexpr std::string_view kHighLevelBoard = "HIGH_LEVEL";

    // Static multicast events; none carries a value except OnMusicMute.
    static inline kx::Event<> OnCoinsChanged;
    static inline kx::Event<> OnSoundMuteChanged;
    // The new music mute; true while a rewarded video plays, the stored mute after it.
    static inline kx::Event<bool> OnMusicMute;
    static inline kx::Event<> OnNotifyMuteChanged;
    // The daily bonus check has put coins in dailyBonusCoins.
    static inline kx::Event<> OnDailyBonusChecked;

    // The profile; created (start-up included) on first use. Null once the profile has been
    // destroyed (the app quits), until an engine reset.
    static DataManager* instance();
    // Adopts a profile already among the loaded objects (no start-up then), or creates one and
    // runs the start-up. Returns it (null once destroyed, as instance()).
    static DataManager* Init();
    // The collaborators of a profile that Init creates from now on (tests; the app may leave
    // them all null for the real ones).
    static void SetServices(ProfileServices services);

    DataManager();
    ~DataManager() override;

    // --- Stored values (see the keys above; defaults in the comments).
    int curCoins() const;         // 0
    void SetCurCoins(int value);  // raises OnCoinsChanged
    // Stored ints in one write: after a kill all of them hold or none does (a balance and the
    // pending amount it was credited from). Raises OnCoinsChanged when the balance is among them.
    void SetInts(std::initializer_list<std::pair<std::string_view, int>> values);
    int curLevel() const;  // 0: index of the level to play next; the player sees curLevel + 1
    void SetCurLevel(int value);
    int curGun() const;
    void SetCurGun(int value);
    int curSkin() const;
    void SetCurSkin(int value);
    int levelCoins() const;
    void SetLevelCoins(int value);
    int levelStars() const;
    void SetLevelStars(int value);
    int curChestStars() const;
    void SetCurChestStars(int value);
    int starChestCount() const;
    void SetStarChestCount(int value);
    int freeChestCount() const;
    void SetFreeChestCount(int value);
    int giftFree() const;  // 1: a free box waits; 0: its timer runs
    void SetGiftFree(int value);
    int dailyBonusCoins() const;  // bonus coins waiting to be credited
    void SetDailyBonusCoins(int value);
    bool showTutor() const;  // true
    void SetShowTutor(bool value);
    bool firstTutorCompleted() const;
    void SetFirstTutorCompleted(bool value);
    bool firstLootbox() const;
    void SetFirstLootbox(bool value);
    bool soundMute() const;
    void SetSoundMute(bool value);  // raises OnSoundMuteChanged
    bool musicMute() const;
    void SetMusicMute(bool value);  // raises OnMusicMute(value)
    bool vibroMute() const;
    void SetVibroMute(bool value);
    bool notifyMute() const;         // true: reminders off
    void SetNotifyMute(bool value);  // NotifyMutePressed, then OnNotifyMuteChanged
    bool reviewLevel1Showed() const;
    void SetReviewLevel1Showed(bool value);
    bool reviewLevel2Showed() const;
    void SetReviewLevel2Showed(bool value);
    // Skins won from boxes whose badge is unseen: "gun-skin" entries ("3-1").
    std::vector<std::string> gunsSkinsNotifs() const;
    void SetGunsSkinsNotifs(const std::vector<std::string>& value);  // empty removes the key
    // True as soon as the key is in the store, whatever it holds.
    bool TermsAndPrivacyAccepted() const;
    // True writes true (the only value ever written); false withdraws it (removes the key).
    void SetTermsAndPrivacyAccepted(bool value);

    // 1 or more: unlocked; 0: locked; -n: locked with n rewarded videos watched toward it.
    int GetGunSkin(int gun, int skin) const;
    void SetGunSkin(int gun, int skin, int value);
    static std::string GunSkinKey(int gun, int skin);

    bool DMHasKey(std::string_view key) const;

    // --- Run-time state: afresh at every launch.
    ScreenState screenState = ScreenState::Undefined;
    bool popupOpened = false;
    bool reviveOpened = false;
    bool firstRun = false;      // the stored first-run marker, as read at start-up
    bool firstTimeRun = false;  // this launch ran the first-run set-up
    bool firstSession = true;
    int gunsInGame = 16;
    bool gameWin = false;
    float gameMusicSeconds = 0;
    bool toHomeFromGame = false;
    int curArenaIndex = 0;
    bool curArenaTheSame = false;
    int tempGunOpen = -1;
    int sessionLevels = 0;
    bool showCrossAfterTutor = false;
    bool canLoadStart = false;
    bool IsVideoShowing = false;

    // --- Services.
    // Reports curLevel to "HIGH_LEVEL" (when the player leaves a run).
    void UpdateScores();
    // Only while a player is signed in.
    void ReportScoreToGC(const std::string& id, int score);
    // Opens the platform's leaderboard screen while signed in; `id` is not used.
    void ShowLeaderboard(const std::string& id);
    void UpdateBestScore(int score);
    // Opens the remote setting "RateUsUrlA" in the browser.
    void MakeReview();
    // Opens `url` in the system browser (the terms line and its pages).
    void OpenUrl(const std::string& url);
    // False: this platform shows no review prompt of its own.
    bool MakeNativeReview();
    bool IsInternetAvailable();
    void LogEvent(const std::string& name);
    void LogEventWithParams(const std::string& name, const std::string& param);
    void ShareWithImage(const kx::Texture* texture);
    // The desktop share: the texture as a PNG in SnapshotFolder, named after `what` and the
    // time. Returns the file's path, or "" (error logged) when nothing was written.
    std::string SaveSnapshot(const kx::Texture& texture, const std::string& what);
    void ShareWithScreen();
    // Erases the whole profile: every key of the preference store, and the time service's and
    // leaderboard service's values in the protected store.
    void DataManagerClean();

    // --- Timers and reminders.
    // Wall-clock seconds from the device's local time now (whole seconds) to the next local
    // 00:00, from 1 to 86400.
    int SecondsToMidnight();
    // Makes a run-out free box timer a waiting box.
    void CheckGiftFree();
    // Pays DailyBonus coins for every local midnight passed since the last check.
    void CheckDailyBonus();
    // Rebuilds the reminders (the app goes to the background).
    void SetLocalNotifications();
    void ScheduleLocalNotification(long long fireAfterSec, const std::string& text);
    void NotifyMutePressed();
    void RemoveLocalNotifications();
    void SetupNotifications();
    bool AskUser();
    bool NotificationsEnabledInSystem();

    // The time service has reported that it is ready.
    bool timeManagerReady() const { return timeManagerReady_; }

protected:
    void OnApplicationFocus(bool hasFocus) override;
    void OnDestroy() override;

private:
    struct Owned;  // the real collaborators made for null members of ProfileServices

    void Initialize();
    void UpdateData();
    void UpdateDMVars();
    void FirstRun();
    void RunGameCenter();
    void OnTimeManagerReady(CV::TimeManager* timeManager);
    void OnFullscreenStarted();
    void OnFullscreenFinished();
    void StopListening();
    void AddDailyBonusDays(long long days);

    kx::IClock& clock();
    kx::ILocalNotifications& notifications();
    kx::IReachability& reachability();
    kx::IBrowser& browser();

    static void HookReset();
    static void ForgetInstance();
    static inline DataManager* instance_ = nullptr;
    static inline bool destroyed_ = false;

    ProfileServices services_;
    std::unique_ptr<Owned> owned_;
    bool timeManagerReady_ = false;
    // Reminder texts draw from their own stream, so a seeded course is never disturbed.
    kx::Rng reminderTexts_;
    bool reminderTextsSeeded_ = false;
    kx::ListenerId timeListener_ = 0;
    kx::ListenerId videoStartedListener_ = 0;
    kx::ListenerId videoFinishedListener_ = 0;
};

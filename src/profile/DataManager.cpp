/*
 * Creates the one profile object on demand and serves its values straight from the preference
 * store. Callers come in through instance() or Init(), which either adopt a loaded profile or
 * build one, copy in the pending services and run the start-up. Setters write first and raise
 * their event afterwards, so a listener that reads back through a getter sees the new value. Calls
 * to the clock, reminders, network check and browser go through accessors that prefer an injected
 * object and otherwise make the real one on first use. Destruction latches a flag that stops a new
 * profile from being made until an engine reset clears it.
 */
#include "profile/DataManager.h"

#include <ctime>
#include <filesystem>
#include <mutex>

#include "ads/AdsManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Logger.h"
#include "engine/render/Texture.h"
#include "engine/services/net/Reachability.h"
#include "engine/services/net/XdgBrowser.h"
#include "engine/services/notify/DesktopNotifications.h"
#include "engine/services/notify/LibnotifyPresenter.h"
#include "engine/services/time/Clock.h"
#include "engine/store/ProtectedStore.h"
#include "platform/GameCenterManager.h"
#include "profile/DefaultSettings.h"
#include "profile/RSettings.h"
#include "profile/SPrefs.h"
#include "profile/SnapshotFolder.h"
#include "profile/TimeManager.h"

namespace {

// A function-local static is built on the first call, so SetServices can be used before any other
// static of the program is known to be ready.
ProfileServices& PendingServices() {
    static ProfileServices services;
    return services;
}

// Recursive because instance() holds it while calling Init(), which locks it again on the same
// thread. A plain mutex would deadlock there.
std::recursive_mutex& CreationLock() {
    static std::recursive_mutex lock;
    return lock;
}

}  // namespace

// The real collaborators, made on first need. Members are destroyed in reverse order: the
// reminders go before the presenter they hand texts to.
struct DataManager::Owned {
    // Declared first and so destroyed last: the reminders are built with this clock when none is
    // injected.
    std::unique_ptr<kx::SystemClock> clock;
    std::unique_ptr<kx::LibnotifyPresenter> presenter;
    std::unique_ptr<kx::DesktopNotifications> notifications;
    std::unique_ptr<kx::SystemReachability> reachability;
    std::unique_ptr<kx::XdgBrowser> browser;
};

DataManager::DataManager() : owned_(std::make_unique<Owned>()) {}
// Defined here, where Owned is complete, because unique_ptr needs the full type to delete it.
DataManager::~DataManager() = default;

// --- Getting the profile.

void DataManager::ForgetInstance() {
    // Only the pointer is dropped; the object itself is not deleted here. Clearing destroyed_ as
    // well is what lets the next Init() create a profile again.
    instance_ = nullptr;
    destroyed_ = false;
    PendingServices() = ProfileServices{};  // what a test injected dies with the test
}

void DataManager::HookReset() {
    // The comma expression registers the hook and yields true, and the static initializer runs
    // once, so repeated calls add no second hook.
    static const bool hooked = (kx::Engine::AddResetHook(&ForgetInstance), true);
    (void)hooked;
}

// The services are only parked here. A profile that already exists keeps the set it was created
// with.
void DataManager::SetServices(ProfileServices services) {
    HookReset();
    PendingServices() = std::move(services);
}

DataManager* DataManager::instance() {
    // After destruction instance_ is null and destroyed_ is true, so this returns null instead of
    // falling through to creation. Init() repeats the test under the lock.
    if (instance_ != nullptr || destroyed_) return instance_;
    std::lock_guard guard(CreationLock());
    return Init();
}

DataManager* DataManager::Init() {
    std::lock_guard guard(CreationLock());
    HookReset();
    if (instance_ == nullptr && !destroyed_) {
        // An adopted profile is not given the pending services either; its services_ stays as it
        // was.
        if (DataManager* placed = kx::FindObjectOfType<DataManager>()) {
            instance_ = placed;  // adopted: it runs no start-up
        } else {
            kx::GameObject* go = kx::GameObject::Create("DataManager");
            kx::DontDestroyOnLoad(go);
            DataManager* created = go->AddComponent<DataManager>();
            // Must come before Initialize(), which passes the injected clock and stores on to the
            // other services.
            created->services_ = PendingServices();
            // Published before the start-up runs, so code reached from it that calls instance()
            // gets this object. The recursive lock would not stop the same thread from entering
            // Init() again and making a second one.
            instance_ = created;
            // Initialize() subscribes to the time service and UpdateData() then starts it. In the
            // other order, a ready event raised during that start would be missed.
            created->Initialize();
            created->UpdateData();
        }
    }
    return instance_;
}

void DataManager::OnDestroy() {
    // The listeners capture this object, so they are removed first, whether or not it is the
    // current instance.
    StopListening();
    // Destroying a profile that is not the registered one leaves the registered one in use and
    // does not block creation.
    if (instance_ == this) {
        instance_ = nullptr;
        destroyed_ = true;  // quitting: a late use must not make a new profile
    }
}

// --- Collaborators.

kx::IClock& DataManager::clock() {
    // An injected clock wins on each call; the real one is made once and kept in owned_.
    if (services_.clock != nullptr) return *services_.clock;
    if (!owned_->clock) owned_->clock = std::make_unique<kx::SystemClock>();
    return *owned_->clock;
}

kx::ILocalNotifications& DataManager::notifications() {
    if (services_.notifications != nullptr) return *services_.notifications;
    // The presenter is made together with the reminders because their constructor takes a
    // reference to it. clock() may create the system clock at this point, or hand over the
    // injected one.
    if (!owned_->notifications) {
        owned_->presenter = std::make_unique<kx::LibnotifyPresenter>();
        owned_->notifications = std::make_unique<kx::DesktopNotifications>(clock(), *owned_->presenter);
    }
    return *owned_->notifications;
}

kx::IReachability& DataManager::reachability() {
    if (services_.reachability != nullptr) return *services_.reachability;
    if (!owned_->reachability) owned_->reachability = std::make_unique<kx::SystemReachability>();
    return *owned_->reachability;
}

kx::IBrowser& DataManager::browser() {
    if (services_.browser != nullptr) return *services_.browser;
    if (!owned_->browser) owned_->browser = std::make_unique<kx::XdgBrowser>();
    return *owned_->browser;
}

// --- Stored values.

int DataManager::curCoins() const { return SPrefs::GetInt(kCurCoins, 0); }
// The value is stored as given, with no lower or upper limit, and the event is raised even when
// the balance did not change.
void DataManager::SetCurCoins(int value) {
    SPrefs::SetInt(kCurCoins, value);
    OnCoinsChanged.Raise();
}
// All pairs go to the store in one call before any event. With {kCurCoins, 350} and
// {kDailyBonusCoins, 0}, listeners run once and already find both new values. Listing the balance
// key twice would raise the event twice.
void DataManager::SetInts(std::initializer_list<std::pair<std::string_view, int>> values) {
    SPrefs::SetInts(values);
    for (const auto& [key, value] : values)
        if (key == kCurCoins) OnCoinsChanged.Raise();
}
int DataManager::curLevel() const { return SPrefs::GetInt(kCurLevel, 0); }
void DataManager::SetCurLevel(int value) { SPrefs::SetInt(kCurLevel, value); }
int DataManager::curGun() const { return SPrefs::GetInt(kCurGun, 0); }
void DataManager::SetCurGun(int value) { SPrefs::SetInt(kCurGun, value); }
int DataManager::curSkin() const { return SPrefs::GetInt(kCurSkin, 0); }
void DataManager::SetCurSkin(int value) { SPrefs::SetInt(kCurSkin, value); }
int DataManager::levelCoins() const { return SPrefs::GetInt(kLevelCoins, 0); }
void DataManager::SetLevelCoins(int value) { SPrefs::SetInt(kLevelCoins, value); }
int DataManager::levelStars() const { return SPrefs::GetInt(kLevelStars, 0); }
void DataManager::SetLevelStars(int value) { SPrefs::SetInt(kLevelStars, value); }
int DataManager::curChestStars() const { return SPrefs::GetInt(kCurChestStars, 0); }
void DataManager::SetCurChestStars(int value) { SPrefs::SetInt(kCurChestStars, value); }
int DataManager::starChestCount() const { return SPrefs::GetInt(kStarChestCount, 0); }
void DataManager::SetStarChestCount(int value) { SPrefs::SetInt(kStarChestCount, value); }
int DataManager::freeChestCount() const { return SPrefs::GetInt(kFreeChestCount, 0); }
void DataManager::SetFreeChestCount(int value) { SPrefs::SetInt(kFreeChestCount, value); }
// Defaults to 1, so a new profile has a free box waiting without a timer having run.
int DataManager::giftFree() const { return SPrefs::GetInt(kGiftFree, 1); }
void DataManager::SetGiftFree(int value) { SPrefs::SetInt(kGiftFree, value); }
int DataManager::dailyBonusCoins() const { return SPrefs::GetInt(kDailyBonusCoins, 0); }
void DataManager::SetDailyBonusCoins(int value) { SPrefs::SetInt(kDailyBonusCoins, value); }

bool DataManager::showTutor() const { return SPrefs::GetBool(kShowTutor, true); }
void DataManager::SetShowTutor(bool value) { SPrefs::SetBool(kShowTutor, value); }
bool DataManager::firstTutorCompleted() const { return SPrefs::GetBool(kFirstTutorCompleted, false); }
void DataManager::SetFirstTutorCompleted(bool value) { SPrefs::SetBool(kFirstTutorCompleted, value); }
// FirstRun() stores true, so the false default shows only while the key is missing.
bool DataManager::firstLootbox() const { return SPrefs::GetBool(kFirstLootbox, false); }
void DataManager::SetFirstLootbox(bool value) { SPrefs::SetBool(kFirstLootbox, value); }
bool DataManager::soundMute() const { return SPrefs::GetBool(kSoundMute, false); }
// The event carries no value; listeners read soundMute(), which is why the write comes first.
void DataManager::SetSoundMute(bool value) {
    SPrefs::SetBool(kSoundMute, value);
    OnSoundMuteChanged.Raise();
}
bool DataManager::musicMute() const { return SPrefs::GetBool(kMusicMute, false); }
// The value travels with the event because a playing video also raises it with a mute that is not
// the stored one.
void DataManager::SetMusicMute(bool value) {
    SPrefs::SetBool(kMusicMute, value);
    OnMusicMute.Raise(value);
}
bool DataManager::vibroMute() const { return SPrefs::GetBool(kVibroMute, false); }
void DataManager::SetVibroMute(bool value) { SPrefs::SetBool(kVibroMute, value); }
// Defaults to true, so reminders are off until the player turns them on.
bool DataManager::notifyMute() const { return SPrefs::GetBool(kNotifyMute, true); }
void DataManager::SetNotifyMute(bool value) {
    SPrefs::SetBool(kNotifyMute, value);
    // Runs after the write and before the event, so it can already read the new setting, and
    // listeners hear of the change once it has finished.
    NotifyMutePressed();
    OnNotifyMuteChanged.Raise();
}
bool DataManager::reviewLevel1Showed() const { return SPrefs::GetBool(kReviewLevel1Showed, false); }
void DataManager::SetReviewLevel1Showed(bool value) { SPrefs::SetBool(kReviewLevel1Showed, value); }
bool DataManager::reviewLevel2Showed() const { return SPrefs::GetBool(kReviewLevel2Showed, false); }
void DataManager::SetReviewLevel2Showed(bool value) { SPrefs::SetBool(kReviewLevel2Showed, value); }

std::vector<std::string> DataManager::gunsSkinsNotifs() const { return SPrefs::GetStringArrayEasy(kGunsSkinsNotifs); }
void DataManager::SetGunsSkinsNotifs(const std::vector<std::string>& value) {
    // The store keeps an empty list as the empty text, which reads back as one empty entry.
    if (value.empty())
        SPrefs::DeleteKey(kGunsSkinsNotifs);
    else
        SPrefs::SetStringArrayEasy(kGunsSkinsNotifs, value);
}

bool DataManager::TermsAndPrivacyAccepted() const { return SPrefs::HasKey(kTermsAndPrivacyAccepted); }
void DataManager::SetTermsAndPrivacyAccepted(bool value) {
    if (value)
        SPrefs::SetBool(kTermsAndPrivacyAccepted, true);
    else
        SPrefs::DeleteKey(kTermsAndPrivacyAccepted);  // writing anything would read as accepted
}

// The underscore between the numbers keeps keys distinct: gun 1 skin 11 gives "kngag_1_11", gun 11
// skin 1 gives "kngag_11_1". Neither index is range-checked.
std::string DataManager::GunSkinKey(int gun, int skin) {
    return std::string(kGunSkinPrefix) + std::to_string(gun) + "_" + std::to_string(skin);
}
// A skin that was never written reads as 0, which means locked with no videos watched.
int DataManager::GetGunSkin(int gun, int skin) const { return SPrefs::GetInt(GunSkinKey(gun, skin), 0); }
void DataManager::SetGunSkin(int gun, int skin, int value) { SPrefs::SetInt(GunSkinKey(gun, skin), value); }

bool DataManager::DMHasKey(std::string_view key) const { return SPrefs::HasKey(key); }

// --- Services.

void DataManager::UpdateScores() { ReportScoreToGC(std::string(kHighLevelBoard), curLevel()); }

void DataManager::ReportScoreToGC(const std::string& id, int score) {
    CV::GameCenterManager* gc = CV::GameCenterManager::Instance();
    // Without a service or a signed-in player the score is dropped here; it is not kept for a
    // later try.
    if (gc != nullptr && gc->IsAuthenticated()) gc->ReportScore(id, score);
}

void DataManager::ShowLeaderboard(const std::string& /*id*/) {
    CV::GameCenterManager* gc = CV::GameCenterManager::Instance();
    if (gc != nullptr && gc->IsAuthenticated()) gc->ShowLeaderboard();
}

void DataManager::UpdateBestScore(int /*score*/) {}

void DataManager::MakeReview() { browser().OpenUrl(RSettings::GetString("RateUsUrlA")); }

void DataManager::OpenUrl(const std::string& url) { browser().OpenUrl(url); }

bool DataManager::MakeNativeReview() { return false; }

bool DataManager::IsInternetAvailable() { return reachability().IsInternetReachable(); }

void DataManager::LogEvent(const std::string& /*name*/) {}
void DataManager::LogEventWithParams(const std::string& /*name*/, const std::string& /*param*/) {}
void DataManager::ShareWithImage(const kx::Texture* texture) {
    // A null texture is ignored. The saved path is not passed on, so a caller that needs it should
    // use SaveSnapshot.
    if (texture != nullptr) SaveSnapshot(*texture, "snapshot");
}

std::string DataManager::SaveSnapshot(const kx::Texture& texture, const std::string& what) {
    std::string error;
    // The time comes from the system, not from clock(), so an injected clock does not change the
    // file name.
    const std::filesystem::path path =
        SnapshotFolder::Save(texture.EncodeToPNG(), SnapshotFolder::Folder(), what, std::time(nullptr), error);
    // An empty path is the sign of failure; the reason comes back through error.
    if (path.empty()) kx::Logger::Error("snapshot not saved: " + error);
    return path.string();
}
void DataManager::ShareWithScreen() {}

// Clears stored values only: the run-time fields of this object keep theirs and no event is
// raised. Getters return their defaults from here on, and the first-run set-up is written again
// when UpdateDMVars() next runs, at the next start-up.
void DataManager::DataManagerClean() {
    SPrefs::DeleteAll();
    if (CV::TimeManager* tm = CV::TimeManager::Instance()) {
        for (std::string_view key :
             {DefaultSettings::KEY_NONGAME_LOOTBOX_FREE_TIME, DefaultSettings::KEY_NONGAME_DAILY_BONUS_LAST_TIME})
            tm->RemoveKey(std::string(key));
    }
    // The protected store cannot list its keys: remove every key the game writes there.
    CV::GameCenterManager* gc = CV::GameCenterManager::Instance();
    // An injected store comes first, then the one the leaderboard service uses. With neither, the
    // protected keys below stay in place.
    kx::ProtectedStore* store = services_.protectedStore != nullptr ? services_.protectedStore
                                : gc != nullptr                     ? gc->protectedStore()
                                                                    : nullptr;
    if (store != nullptr)
        for (std::string_view key : {std::string_view(CV::TimeManager::kDeviceTime),
                                     CV::GameCenterManager::kPlayServiceChecked, CV::AdsManager::kConsentSetKey})
            store->Remove(key);
}

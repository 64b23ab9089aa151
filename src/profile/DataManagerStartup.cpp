// The profile's start-up, its focus rule and the muting around rewarded videos.
#include "ads/AdsManager.h"
#include "engine/core/Engine.h"
#include "platform/GameCenterManager.h"
#include "platform/MyDebug.h"
#include "profile/DataManager.h"
#include "profile/SPrefs.h"
#include "profile/TimeManager.h"

// Passes on the injected collaborators and subscribes to events; starting the services is left to
// UpdateData().
void DataManager::Initialize() {
    // The services get the injected collaborators before anything starts them.
    if (services_.clock != nullptr || services_.protectedStore != nullptr)
        if (CV::TimeManager* tm = CV::TimeManager::Instance()) tm->Configure(services_.clock, services_.protectedStore);
    // Both pointers are passed even when only one was injected, so the other may be null.
    if (services_.gameServices != nullptr || services_.protectedStore != nullptr)
        if (CV::GameCenterManager* gc = CV::GameCenterManager::Instance())
            gc->Configure(services_.gameServices, services_.protectedStore);

    // Drops earlier subscriptions, so running this twice does not make each event arrive twice.
    StopListening();
    // The lambdas hold a raw this, so they must be removed before the object goes; OnDestroy()
    // does that.
    timeListener_ = CV::TimeManager::OnTimeManagerUpdated.Add([this](CV::TimeManager* tm) { OnTimeManagerReady(tm); });
    videoStartedListener_ = CV::AdsManager::OnAdVideoStarted.Add([this] { OnFullscreenStarted(); });
    videoFinishedListener_ = CV::AdsManager::OnAdVideoFinished.Add([this] { OnFullscreenFinished(); });
}

void DataManager::StopListening() {
    CV::TimeManager::OnTimeManagerUpdated.Remove(timeListener_);
    CV::AdsManager::OnAdVideoStarted.Remove(videoStartedListener_);
    CV::AdsManager::OnAdVideoFinished.Remove(videoFinishedListener_);
    // Zero marks "not subscribed". A fresh profile also passes zeros above, since Initialize()
    // calls this first.
    timeListener_ = videoStartedListener_ = videoFinishedListener_ = 0;
}

void DataManager::UpdateData() {
    // Comes before the time service starts, because its ready event runs checks that work on
    // stored values.
    UpdateDMVars();
    if (CV::TimeManager* tm = CV::TimeManager::Instance()) tm->Initialize();
    RunGameCenter();
    gameWin = true;
}

void DataManager::UpdateDMVars() {
    // True means the marker was already stored, so this is not the first launch.
    firstRun = SPrefs::GetBool(kFirstRunMarker, false);
    // A missing balance also triggers the set-up; a stored balance of 0 does not.
    if (!firstRun || !SPrefs::HasKey(kCurCoins)) FirstRun();
}

void DataManager::FirstRun() {
    firstTimeRun = true;
    SetCurCoins(0);
    SetShowTutor(true);
    SetFirstLootbox(true);
    // Written after the coins and flags, so a crash before this point repeats the set-up at the
    // next launch.
    SPrefs::SetBool(kFirstRunMarker, true);
    // With no haptics probe supplied, the device counts as unable to vibrate and the mute is
    // stored as true.
    const bool haptics = services_.hapticsSupported ? services_.hapticsSupported() : false;
    SetVibroMute(!haptics);
}

void DataManager::RunGameCenter() {
    MyDebug::Log("GC: Trying GC");
    CV::GameCenterManager* gc = CV::GameCenterManager::Instance();
    if (gc == nullptr) return;
    gc->InitPlatform();
    // The callback captures nothing, so it does not depend on this profile still being alive.
    gc->Authenticate([](bool success, const std::string& /*message*/) {
        MyDebug::Log(std::string("GC: ") + (success ? "True" : "False"));
    });
}

void DataManager::OnTimeManagerReady(CV::TimeManager* /*timeManager*/) {
    // The listener stays subscribed, so both checks run again whenever the event is raised.
    timeManagerReady_ = true;
    CheckGiftFree();
    CheckDailyBonus();
}

void DataManager::OnApplicationFocus(bool hasFocus) {
    if (hasFocus)
        RemoveLocalNotifications();
    else
        SetLocalNotifications();
}

void DataManager::OnFullscreenStarted() {
    OnMusicMute.Raise(true);
    IsVideoShowing = true;
}

void DataManager::OnFullscreenFinished() {
    IsVideoShowing = false;
    // The stored mute was not touched during the video, so a player who had music off keeps it
    // off.
    OnMusicMute.Raise(musicMute());
}

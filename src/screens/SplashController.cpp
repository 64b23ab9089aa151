/*
 * Runs the opening logo scene as one timed routine. ShowLogo sets up the profile, starts loading
 * the menu with activation held back and writes the skin records, which need the profile.
 * StartGame then closes the cover before it lets the menu activate, so the switch happens out of
 * sight.
 */
#include "screens/SplashController.h"

#include "audio/AudioController.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "level/Guns.h"
#include "profile/DataManager.h"
#include "screens/GlobalSplash.h"

void SplashController::Awake() {
    kx::Application::multiTouchEnabled = false;
    kx::Application::targetFrameRate = 60;
}

void SplashController::Start() {
    gs = GlobalSplash::instance();
    if (gs != nullptr) gs->JustOpen();
    StartRoutine(ShowLogo());
}

kx::Routine SplashController::ShowLogo() {
    co_await kx::WaitForSeconds(kFirstWait);
    DataManager::Init();
    sceneLoader = kx::SceneManager::LoadSceneAsync("Start");
    // Without this hold the menu would replace the logo as soon as it had loaded.
    if (sceneLoader) sceneLoader->allowSceneActivation = false;
    SetupSkins();
    for (int i = 0; i < kSecondWaits; ++i) co_await kx::WaitForSeconds(1.0f);
    co_await kx::WaitForSeconds(kLastWait);
    DataManager* dm = DataManager::instance();
    // Has to be set before StartGame, because the menu reads and clears this flag in its own
    // Start.
    if (dm != nullptr && dm->firstTimeRun) dm->showCrossAfterTutor = true;
    StartGame();
    co_await kx::NextFrame();
}

void SplashController::StartGame() {
    if (gs != nullptr) gs->JustClose();
    if (sceneLoader) sceneLoader->allowSceneActivation = true;
}

void SplashController::SetupSkins() {
    DataManager* dm = DataManager::instance();
    if (dm != nullptr && guns != nullptr) SetupSkins(*dm, *guns);
}

void SplashController::SetupSkins(DataManager& dm, const Guns& guns) {
    // Writing back the value just read creates missing entries while skins already unlocked keep
    // their state.
    for (int g = 0; g < static_cast<int>(guns.guns.size()); ++g)
        for (int s = 0; s < static_cast<int>(guns.guns[g].skins.size()); ++s) dm.SetGunSkin(g, s, dm.GetGunSkin(g, s));
    dm.SetGunSkin(0, 0, 1);
}

void SplashController::AcceptTermsAndPrivacyPressed() {
    if (DataManager* dm = DataManager::instance()) dm->SetTermsAndPrivacyAccepted(true);
    if (_termsAndPrivacy != nullptr) _termsAndPrivacy->SetActive(false);
    if (AudioController* ac = AudioController::instance()) ac->PlayButton();
}

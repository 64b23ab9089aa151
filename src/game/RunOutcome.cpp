// What the gun meets and how a run ends: coins, stars, jumpers, the fall, the one continue and its
// revive, the level finish, and the way back to the menu.
#include <string>

#include "audio/AudioController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Logger.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "game/GameBulletsScript.h"
#include "game/GameController.h"
#include "game/Gun.h"
#include "game/Jumper.h"
#include "level/LevelGenerator.h"
#include "level/Rooms.h"
#include "profile/DataManager.h"
#include "profile/LogKeys.h"
#include "profile/RSettings.h"
#include "screens/ContinueController.h"
#include "screens/GlobalSplash.h"
#include "screens/UIGameController.h"

namespace {

constexpr float kGameOverShakeSeconds = 2.0f;
constexpr float kLeaveWait = 0.5f;
constexpr float kFlashSeconds = 0.2f;  // real time
constexpr float kSettleSeconds = 0.01f;
constexpr float kBlockSeconds = 0.1f;
constexpr float kFinishDarkenDelay = 1.0f;
constexpr int kMenuScene = 1;
constexpr int kGameScene = 2;
const kx::Vector3 kStartEuler{0.0f, 0.0f, -90.0f};

}  // namespace

// A touch may be reported again after the coin is taken, so an inactive coin is ignored and cannot
// count twice.
void GameController::PickCoin(kx::GameObject& coin) {
    if (gState == GameState::GameOver || !coin.activeSelf()) return;
    coins += 1;
    coin.SetActive(false);
    if (ac) ac->PlayPickUPCoin();
    MakeCoinFX(coin.transform().position());
}

void GameController::PickStar(kx::GameObject& star) {
    if (gState == GameState::GameOver || !star.activeSelf()) return;
    // The label gets the count before this star and the sound the count after it: the first star
    // gives UpdateStar(0) and PlayPickUPStar(1).
    if (gUI) gUI->UpdateStar(stars);
    stars += 1;
    star.SetActive(false);
    if (ac) ac->PlayPickUPStar(stars);
    MakeStarFX(star.transform().position());
}

void GameController::PickJump(kx::GameObject& jump) {
    // A touch within kJumperGuard of the last accepted one is dropped, so one contact cannot
    // launch the gun twice.
    if (jumpTouchTime >= globalGameTime - kJumperGuard) return;
    tempJumper = jump.GetComponent<Jumper>();
    if (tempJumper) {
        tempJumper->Flash();
        tempJumper->Diactivate();
    }
    jumpTouchTime = globalGameTime;
    if (ac) ac->PlayContact();
    kx::Rigidbody& rb = *mGun->rb;
    // Cutting the speed to a tenth first lets the impulse decide the launch: a fall at 8 keeps
    // only 0.8 against it.
    rb.SetVelocity(rb.velocity() / 10.0f);
    rb.AddImpulse(jump.transform().up() * kJumperImpulse);
}

void GameController::PickBlock(kx::GameObject& block) { StartRoutine(HideLater(&block)); }

kx::Routine GameController::HideLater(kx::GameObject* block) {
    co_await kx::WaitForSeconds(kBlockSeconds);
    block->SetActive(false);
}

void GameController::MakeContact() {
    if (ac) ac->PlayContact();
}

void GameController::GameOver() {
    if (gState == GameState::GameOver) return;
    // Set before anything else, so that a second call returns at the top and pick-ups stop
    // counting.
    gState = GameState::GameOver;
    if (cameraMainTR) {
        // Running camera tweens are ended first, or they would move the same transform as the long
        // shake.
        kx::Tween::Kill(*cameraMainTR);
        kx::Tween::ShakePosition(*cameraMainTR, kGameOverShakeSeconds, 1.0f, 10, 90.0f, false, true);
    }
    mGun->rb->SetKinematic(true);
    mGun->rb->SetVelocity(kx::Vector3(0.0f));
    if (ac) ac->PlayGameOver();
    mGunCopyR->gameObject().SetActive(false);
    mGunCopyL->gameObject().SetActive(false);
    if (proj) proj->gameObject().SetActive(false);
    mGun->gameObject().SetActive(false);
    if (cc && cc->Appear(coins) && gUI) gUI->CloserAppear(0.0f);
    stoneActive = false;
    // The first shot after a revive then counts as a first tap again and starts a new
    // StoneThrower.
    firstTap = false;
    if (gunBullets) gunBullets->BulletsCountChanged(kHidePips);
    EndTutor();
}

void GameController::Revive(bool forCoins) {
    // Only a run that stands at its continue screen can be revived.
    if (gState != GameState::GameOver || leaving_) return;
    if (forCoins) {
        // The price is checked before anything changes. With a cost of 50, a balance of 70 leaves
        // 20 and the run goes on; a balance of 40 is not touched and the run closes. Without a
        // DataManager a coin revive also closes the run.
        const int cost = RSettings::GetInt("ReviveCost");
        if (!dm || dm->curCoins() < cost) {
            kx::Logger::Warning("GameController: a coin revive the balance does not cover; leaving the run");
            CloseGameToStart();
            return;
        }
        dm->SetCurCoins(dm->curCoins() - cost);
    }
    if (gUI) gUI->CloserDisappear();
    mGun->gameObject().SetActive(true);
    mGunCopyR->gameObject().SetActive(true);
    mGunCopyL->gameObject().SetActive(true);
    gState = GameState::Playing;
    if (proj) proj->gameObject().SetActive(true);
    kx::Rigidbody& rb = *mGun->rb;
    rb.SetKinematic(true);
    rb.SetVelocity(kx::Vector3(0.0f));
    mGun->MakeAsNormal();
    mGunTR->SetPosition({0.0f, cameraPosY, 0.0f});
    mGunTR->SetEulerAngles(kStartEuler);
    maxCameraPosY = cameraPosY;  // the camera stays where it stopped, so the gun hangs mid-view
    bullets = mGun->bulletsMax;
    UpdateBulletsLabel();
    // Settle ends with the gun kinematic, so it hangs at the start pose until Shoot releases it.
    StartRoutine(Settle());
}

kx::Routine GameController::Settle() {
    kx::Rigidbody& rb = *mGun->rb;
    rb.SetUseGravity(false);
    // The body is released for a moment without gravity, so it does not fall during the wait.
    // Afterwards it is frozen again, and the speed and turn it may have picked up are wiped.
    rb.SetKinematic(false);
    co_await kx::WaitForSeconds(kSettleSeconds);
    rb.SetUseGravity(true);
    rb.SetKinematic(true);
    rb.SetVelocity(kx::Vector3(0.0f));
    mGunTR->SetEulerAngles(kStartEuler);
}

void GameController::NextLvl() {
    if (gState == GameState::GameOver) return;
    // A win uses the same state as a loss: later pick-ups, GameOver and a second NextLvl all
    // return early.
    gState = GameState::GameOver;
    if (confettiFX) confettiFX->SetActive(true);
    if (lg && lg->levelFinish) lg->levelFinish->color = lg->finishColor;
    mGun->MakeAsCopy();
    mGunCopyR->gameObject().SetActive(false);
    mGunCopyL->gameObject().SetActive(false);
    mGun->FlyAway();
    if (proj) proj->gameObject().SetActive(false);
    if (dm) {
        // The level and what it earned in one write: a kill never moves on without the coins.
        dm->SetInts({{DataManager::kLevelCoins, coins},
                     {DataManager::kCurLevel, dm->curLevel() + 1},
                     {DataManager::kLevelStars, stars}});
        dm->gameWin = true;
    }
    if (gUI) gUI->CloserAppear(kFinishDarkenDelay);
    if (ac) ac->PlayLvlWin();
    StartRoutine(ToStart());
    StartRoutine(FinishFog());
    if (gunBullets) gunBullets->BulletsCountChanged(kHidePips);
    if (dm) {
        dm->SetFirstTutorCompleted(true);
        dm->SetShowTutor(false);
    }
    EndTutor();
}

void GameController::CloseGameToStart() {
    // Tested here as well as in ToStart, so that a repeated call neither logs the event nor plays
    // the defeat sound again.
    if (leaving_) return;
    if (dm) {
        dm->LogEventWithParams(std::string(LogKeys::GameOver), bullets > 0 ? "PATRONS" : "NoPATRONS");
        dm->gameWin = false;
    }
    if (ac) ac->PlayLvlDefeat();
    StartRoutine(ToStart());
}

kx::Routine GameController::ToStart() {
    if (leaving_) co_return;  // one way out per run, however many reasons arrive
    leaving_ = true;
    // Two waits of 0.5 put the scene load one scaled second after the exit began, with the splash
    // called halfway.
    co_await kx::WaitForSeconds(kLeaveWait);
    if (gs) gs->CloseSplash();
    co_await kx::WaitForSeconds(kLeaveWait);
    if (dm) {
        // Written before the load starts, while this scene's objects still exist.
        dm->toHomeFromGame = true;
        dm->UpdateScores();
    }
    kx::SceneManager::LoadSceneAsync(kMenuScene);
}

kx::Routine GameController::FinishFog() {
    if (rooms) rooms->ColorFinishPreset();
    // Waits in real time, so a changed time scale does not stretch or shorten the flash.
    co_await kx::WaitForSecondsRealtime(kFlashSeconds);
    if (rooms) rooms->ColorReturnPreset();
}

kx::Routine GameController::ZeroPatronsFog() {
    if (rooms) rooms->ColorZeroPatronsPreset();
    co_await kx::WaitForSecondsRealtime(kFlashSeconds);
    if (rooms) rooms->ColorReturnPreset();
}

void GameController::ReloadScene() { kx::SceneManager::LoadScene(kGameScene); }

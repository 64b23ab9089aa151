#include "game/GameController.h"

#include <cmath>

#include "audio/AudioController.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputCapture.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/window/Letterbox.h"
#include "game/GameBulletsScript.h"
#include "game/Gun.h"
#include "game/TutorController.h"
#include "level/Section.h"
#include "level/Sections.h"
#include "profile/DataManager.h"
#include "screens/ContinueController.h"
#include "screens/GlobalSplash.h"
#include "screens/UIGameController.h"

namespace {

GameController* gInstance = nullptr;

constexpr float kDegToRad = 0.017453292f;
constexpr float kShakeSettleSeconds = 0.1f;
constexpr float kTimeSlack = 1e-4f;
const kx::Vector3 kPipsAbove{0.0f, 1.0f, 0.0f};

// v moves toward `limit` by at most `step`.
float Toward(float v, float limit, float step) {
    return std::abs(v - limit) <= step ? limit : v + (limit > v ? step : -step);
}

}  // namespace

GameController* GameController::instance() { return gInstance; }

GameController::GameController() = default;

GameController::~GameController() {
    if (gInstance == this) gInstance = nullptr;
}

void GameController::Awake() {
    if (!gInstance) gInstance = this;
    kx::Application::targetFrameRate = kFrameRate;
    gs = GlobalSplash::instance();
    if (gs) gs->JustClose();
}

void GameController::OnEnable() {
    closedListener_ = ContinueController::ContinueClosed.Add([this] { CloseGameToStart(); });
    reviveListener_ = ContinueController::ContinueRevive.Add([this](bool forCoins) { Revive(forCoins); });
}

void GameController::OnDisable() {
    if (ac) ac->StoreMusicTime();
    ContinueController::ContinueClosed.Remove(closedListener_);
    ContinueController::ContinueRevive.Remove(reviveListener_);
    closedListener_ = reviveListener_ = 0;
}

void GameController::Start() {
    dm = DataManager::instance();
    kx::Camera* camera = kx::Camera::main();
    cameraMainTR = camera ? &camera->transform() : nullptr;
    gUI = UIGameController::instance();
    ac = AudioController::instance();
    if (gs) gs->OpenSplash();
    CreateGun();
    MakeStones();
    if (ac) ac->MusicToGame();
    vibroMuted = dm && dm->vibroMute();

    cameraOffsetZ = sections ? sections->cameraOffsetZ : 0.0f;
    const float fov = camera ? camera->fieldOfView : 60.0f;
    // The game's fixed 9:16, not the camera's: a letterboxed viewport rounds to whole pixels, and
    // the wrap edges must not move with the window size.
    const float aspect = static_cast<float>(kx::kAspectWidth) / static_cast<float>(kx::kAspectHeight);
    frustumHeight = 2.0f * cameraOffsetZ * std::tan(fov * 0.5f * kDegToRad);
    maxOffsetX = frustumHeight * aspect * 0.5f;

    bullets = mGun->bulletsMax;
    mGunTR = &mGun->transform();
    if (gunBullets) gunBullets->BulletsCountChanged(bullets);  // a full magazine shows no pips
    if (gUI && dm) gUI->UpdateCoinsLabel(dm->curCoins());
    newCameraPos.z = -cameraOffsetZ;
    Vars();

    gType = GameType::Random;
    if (makeWalls) MakeWalls();

    gState = GameState::Playing;
    if (dm && dm->showTutor() && tutorController) {
        tutorController->rb = mGun->rb;
        tutorController->SetEnabled(true);
        gState = GameState::Tutorial;
    }
}

void GameController::Vars() {
    shellsCount = static_cast<int>(shells.size());
    bulletsFXCount = static_cast<int>(bulletsFX.size());
    coinsFXCount = static_cast<int>(coinsFX.size());
    shellsTime.assign(shells.size(), 0.0f);
    bulletsFXTime.assign(bulletsFX.size(), 0.0f);
    coinsFXTime.assign(coinsFX.size(), 0.0f);
    if (dm) dm->gameWin = false;
    ChooseArenaSetup();
}

void GameController::Update() {
    if (gunBullets) gunBullets->transform().SetPosition(mGunTR->position() + kPipsAbove);
    if (timeD != TimeD) {
        TimeD = timeD;
        kx::Time::timeScale = timeD;
    }
    globalGameTime += kx::Time::deltaTime();
    CorrectCamera();
    CheckTouches();
    UpdCopies();
}

void GameController::CorrectCamera() {
    if (gState == GameState::GameOver) return;
    const float g = mGunTR->position().y;
    if (cameraPosY < g) {
        cameraPosY = g;
        maxCameraPosY = g;
    } else {
        cameraPosY = g + (maxCameraPosY - g) * 0.5f;
    }
    newCameraPos.y = cameraPosY;
    if (cameraTR) cameraTR->SetPosition(newCameraPos);
}

void GameController::CheckTouches() {
    if (gState != GameState::Playing) return;
    // While an advert holds the input, the run sees no finger at all; a finger cancelled by a
    // focus loss is not on the screen either (it must not fire and release the frozen gun).
    bool fingerDown = false;
    if (!kx::InputCapture::blocked()) {
        for (int i = 0, n = kx::Input::touchCount(); i < n && !fingerDown; ++i)
            fingerDown = kx::Input::GetTouch(i).phase != kx::TouchPhase::Canceled;
    }
    if (!fingerDown) {
        touchTime = -10.0f;
        return;
    }
    // A hair of slack so frame times summed in floats fire on the frame the interval ends.
    if (globalGameTime + kTimeSlack >= touchTime + mGun->shootSpeed) {
        touchTime = globalGameTime;
        Shoot();
    }
}

void GameController::UpdCopies() {
    const kx::Vector3 p = mGunTR->position();
    if (p.x > maxOffsetX) mGun->rb->MovePosition({-maxOffsetX, p.y, 0.0f});
    if (p.x < -maxOffsetX) mGun->rb->MovePosition({maxOffsetX, p.y, 0.0f});
    // The followers are only drawn: they take the gun's rotation as it is.
    const kx::Quaternion turn = mGunTR->rotation();
    mGunCopyRTR->SetPosition({p.x + 2.0f * maxOffsetX, p.y, 0.0f});
    mGunCopyLTR->SetPosition({p.x - 2.0f * maxOffsetX, p.y, 0.0f});
    mGunCopyRTR->SetRotation(turn);
    mGunCopyLTR->SetRotation(turn);
    if (proj) {
        proj->SetPosition({p.x, p.y, 0.0f});
        proj->SetRotation(turn);
    }
}

void GameController::FixedUpdate() { CheckGun(); }

void GameController::CheckGun() {
    const float y = mGunTR->position().y;
    if (y < cameraPosY - 0.5f * frustumHeight) GameOver();
    if (y > wallsMax - static_cast<float>(maxHeight)) AddOneWall();
    if (y > wallsMin + static_cast<float>(minHeight)) RemoveOneWall();
    LimitSpeed();
    CheckStranded();
}

// A gun with an empty magazine that has come to rest on a beam can never move again: after a
// while that counts as a fall, so the player gets the continue screen instead of a frozen run.
void GameController::CheckStranded() {
    const kx::Rigidbody& rb = *mGun->rb;
    const bool resting =
        !rb.isKinematic() && glm::length(rb.velocity()) < kRestSpeed && std::abs(rb.angularVelocity().z) < kRestTurn;
    const bool empty = bullets <= 0 && !unlimitBullets;
    strandedTime_ = gState == GameState::Playing && empty && resting ? strandedTime_ + kx::Time::deltaTime() : 0.0f;
    if (strandedTime_ > kStrandedSeconds) GameOver();
}

void GameController::LimitSpeed() {
    kx::Rigidbody& rb = *mGun->rb;
    if (rb.isKinematic()) return;  // a hanging gun has no speed to limit
    gunVelocity = rb.velocity();
    if (gunVelocity.x > kSideSpeed) {
        gunVelocity.x = Toward(gunVelocity.x, kSideSpeed, kSideBleed);
    } else if (gunVelocity.x < -kSideSpeed) {
        gunVelocity.x = Toward(gunVelocity.x, -kSideSpeed, kSideBleed);
    }
    if (gunVelocity.y > mGun->shootForce) gunVelocity.y = Toward(gunVelocity.y, mGun->shootForce, kRiseBleed);
    rb.SetVelocity(gunVelocity);
}

void GameController::ShakeCamera(kx::Vector3 vec) {
    if (!cameraMainTR) return;
    kx::Tween::Kill(*cameraMainTR);  // a new jolt replaces the last one, so two never fight
    cameraMainTR->SetLocalPosition(-vec * cameraShakeCoeff);
    kx::Tween::LocalMove(*cameraMainTR, kx::Vector3(0.0f), kShakeSettleSeconds);
}

void GameController::OnApplicationFocus(bool hasFocus) {
    if (hasFocus || gState == GameState::GameOver || !mGun) return;
    mGun->rb->SetKinematic(true);
    if (gUI) gUI->AppearHandTutor();
    stoneActive = false;
    if (gState == GameState::Tutorial) {
        tutorController->OpenJustTap();
    } else {
        firstTap = false;
    }
}

void GameController::EndTutor() {
    if (tutorController) {
        tutorController->CloseTutor();
        tutorController->SetEnabled(false);
    }
    if (gState == GameState::Tutorial) gState = GameState::Playing;
}

void GameController::TutorShoot() {
    touchTime = globalGameTime;
    Shoot();
}

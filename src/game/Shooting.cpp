// The gun and its shots: creating the gun and its wrap copies, firing, the empty click, shells,
// bursts, the ammunition pick-up and the stone thrower.
#include <cmath>

#include "audio/AudioController.h"
#include "audio/HapticFeedback.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/ShaderProperty.h"
#include "engine/tween/Tween.h"
#include "game/GameBulletsScript.h"
#include "game/GameController.h"
#include "game/Gun.h"
#include "profile/DataManager.h"
#include "screens/UIGameController.h"
#include "ui/GiraNotif.h"

namespace {

constexpr float kDegToRad = 0.017453292f;
constexpr float kShellSeconds = 1.0f;
constexpr int kShellPathSubdivisions = 5;
constexpr float kBurstSlotSeconds = 0.3f;
constexpr float kStoneFirstWait = 5.0f;
constexpr float kStoneWarning = 3.0f;
constexpr float kStoneLife = 3.0f;
constexpr float kStoneAboveView = 3.0f;
const kx::Vector3 kStartEuler{0.0f, 0.0f, -90.0f};
const kx::Vector3 kStartPosition{0.0f, 2.0f, 0.0f};

// The first slot whose last start is at least `busy` seconds old, else slot 0.
std::size_t FreeSlot(const std::vector<float>& startTimes, float now, float busy) {
    // With busy 0.3, now 10.0 and starts 9.8 and 9.6, slot 1 is free, since 9.6 + 0.3 has passed.
    // When none is free, slot 0 is taken over early. An empty list also gives 0, so callers test
    // for that first.
    for (std::size_t i = 0; i < startTimes.size(); ++i)
        if (now >= startTimes[i] + busy) return i;
    return 0;
}

}  // namespace

void GameController::CreateGun() {
    // The stored gun counts from 0 and the gun types from 1, hence the + 1; AfterShoot takes it
    // off again for the sound.
    if (gunType == Guns::GunType::Undefined) gunType = static_cast<Guns::GunType>((dm ? dm->curGun() : 0) + 1);
    int skin = dm ? dm->curSkin() : 0;
    if (dm && dm->showTutor()) {
        gunType = Guns::GunType::g1;  // the tutorial always teaches with the first gun in its first skin
        skin = 0;
    }
    const GunSettings* r = guns->Find(gunType);
    if (!r) {
        gunType = Guns::GunType::g1;  // a stored gun past the records plays the first one
        r = guns->Find(gunType);
    }
    mGun = r->gun->Build(&transform())->GetComponent<Gun>();
    mGun->bulletsMax = r->bullets;
    mGun->shootForce = static_cast<float>(r->shootForce);
    mGun->shotProps = r->shotVector;
    mGun->shootSpeed = r->shootSpeed;
    mGun->taptic = static_cast<TapticImpact>(r->taptic);
    mGun->material = r->gunMat;
    // A skin index outside this gun's list falls back to the first skin.
    if (skin < 0 || skin >= static_cast<int>(r->skins.size())) skin = 0;
    if (!r->skins.empty()) mGun->material->SetMainTexture(r->skins[static_cast<std::size_t>(skin)].skin);
    mGun->transform().SetPosition(kStartPosition);
    mGun->transform().SetEulerAngles(kStartEuler);

    // The copies are cloned from the finished gun, so they must be made after its settings and
    // pose are in place.
    mGunCopyL = MakeGunCopy();
    mGunCopyLTR = &mGunCopyL->transform();
    mGunCopyR = MakeGunCopy();
    mGunCopyRTR = &mGunCopyR->transform();
    if (projMat) projMat->SetTexture(kx::ShaderProperty::ShadowTex, r->shadow);
}

Gun* GameController::MakeGunCopy() {
    Gun* copy = kx::Instantiate(mGun->gameObject(), &transform())->GetComponent<Gun>();
    copy->MakeAsCopy();
    // A copy is only drawn: without a body it costs the physics nothing (it had no shapes, fell
    // under gravity and was put back every frame).
    if (copy->rb) copy->rb->SetEnabled(false);
    return copy;
}

// Fires one shot, or gives the empty warning when no bullets are left. The gun may be hanging
// kinematic from a revive; both paths release it, so even an empty click lets it fall.
void GameController::Shoot() {
    if (!firstTap) {
        firstTap = true;
        if (gUI) gUI->RemoveTutor();
        stoneActive = true;
        StartRoutine(StoneThrower());
    }
    kx::Rigidbody& rb = *mGun->rb;
    if (!unlimitBullets && bullets <= 0) {
        StartRoutine(ZeroPatronsFog());
        ShakeCamera({0.0f, 1.0f, 0.0f});
        mGun->ZeroShot();
        HapticFeedback::EmptyClick();  // the warning is felt even with the vibration mute on
        if (ac) ac->PlayEmpty();
        rb.SetKinematic(false);
        return;
    }
    const kx::Vector3 front = mGun->gunPoint_1->position();
    const kx::Vector3 rear = mGun->gunPoint_2->position();
    shootVec.x = front.x - rear.x;
    shootVec.y = front.y - rear.y;
    const float length = std::sqrt(shootVec.x * shootVec.x + shootVec.y * shootVec.y + shootVec.z * shootVec.z);
    // Scaled to length 1, so the distance between the two points does not change the force. Points
    // that coincide give a zero vector instead of a division by zero.
    shootVec = length > 1e-5f ? shootVec / length : kx::Vector3(0.0f);
    // Called before the vector is scaled for the gun, so the camera shake gets the plain
    // direction.
    AfterShoot(shootVec);
    rb.SetKinematic(false);
    // A falling gun is slowed before the impulse, otherwise a fast fall would swallow the shot;
    // upward speed is kept. With shotProps.x 1, a fall of -6 becomes -0.6.
    if (!(rb.velocity().y > 0.0f)) rb.SetVelocity(rb.velocity() / (mGun->shotProps.x * 10.0f));
    shootVec.x /= mGun->shotProps.x;
    // Shrinks a downward push by the share shotProps.y: at 0.25, -0.8 becomes -0.6. An upward push
    // is left alone.
    if (shootVec.y < 0.0f) shootVec.y -= shootVec.y * mGun->shotProps.y;
    // Applied at the rear point instead of the body's centre, so the shot can turn the gun as well
    // as push it.
    rb.AddImpulseAtPosition(shootVec * mGun->shootForce, rear);
}

void GameController::AfterShoot(kx::Vector3 vec) {
    // The sound of the gun in hand (the tutorial's gun may not be the one chosen in the menu).
    if (ac) ac->PlayShoot(static_cast<int>(gunType) - 1);
    bullets -= 1;
    UpdateBulletsLabel();
    mGun->Shoot();
    if (gunBullets) gunBullets->BulletsCountChanged(bullets);
    ShakeCamera(vec);
    MakeShell(mGun->gunPoint_1->position());
    HapticFeedback::Shot(mGun->taptic, vibroMuted);
}

void GameController::MakeShell(kx::Vector3 pos) {
    if (shells.empty()) return;
    const std::size_t i = FreeSlot(shellsTime, globalGameTime, kShellSeconds);
    const float a = static_cast<float>(kx::Random::Range(0, 360)) * kDegToRad;
    kx::GameObject* shell = shells[i];
    kx::Transform& t = shell->transform();
    shell->SetActive(true);
    t.SetPosition(pos);
    shellsTime[i] = globalGameTime;
    // Read after SetPosition, which takes a world point: the path is in the parent's space and
    // needs the same point in local terms.
    const kx::Vector3 p0 = t.localPosition();
    shellPath[0] = p0;
    // Halfway from the start to the local origin, pushed out by 1 in the random direction. With a
    // = 0 and p0 (2, 4) this gives x 1 and y 3.
    shellPath[1] = {std::sin(a) + 0.5f * p0.x, std::cos(a) + 0.5f * p0.y, 0.5f * cameraOffsetZ};
    shellPath[2] = {0.3f * std::sin(a), 0.3f * std::cos(a) - 1.0f, -1.0f};
    shellRot.x = static_cast<float>(kx::Random::Range(-360, 360));
    shellRot.y = static_cast<float>(kx::Random::Range(-360, 360));
    shellRot.z = static_cast<float>(kx::Random::Range(-360, 360));
    kx::Tween::LocalRotateAdd(t, shellRot, kShellSeconds);
    // Only the last two points are passed, as the shell already stands on the first. The flight
    // lasts as long as FreeSlot keeps the slot busy.
    kx::Tween::LocalPath(t, std::span<const kx::Vector3>(shellPath.data() + 1, 2), kShellSeconds,
                         kShellPathSubdivisions)
        .OnComplete([shell] { shell->SetActive(false); });
}

void GameController::UpdateBulletsLabel() {
    if (!gUI) return;
    char text[24];
    // Two ints of 11 characters, the slash and the closing zero need 24 bytes at most, the size of
    // the buffer.
    std::snprintf(text, sizeof text, "%d/%d", bullets, mGun->bulletsMax);
    gUI->UpdateBulletsLabel(text);
}

void GameController::RestartBurst(kx::GameObject& fx, kx::Vector3 pos) {
    // Switching off and on makes BurstOnShow play again even if the object was still active. The
    // burst starts at the end of the frame, so moving it afterwards is early enough.
    fx.SetActive(false);
    fx.SetActive(true);
    fx.transform().SetPosition(pos);
}

void GameController::MakeBulletFX(kx::Vector3 pos) {
    if (bulletsFX.empty()) return;
    const std::size_t i = FreeSlot(bulletsFXTime, globalGameTime, kBurstSlotSeconds);
    RestartBurst(*bulletsFX[i], pos);
    bulletsFXTime[i] = globalGameTime;
}

void GameController::MakeCoinFX(kx::Vector3 pos) {
    if (coinsFX.empty()) return;
    const std::size_t i = FreeSlot(coinsFXTime, globalGameTime, kBurstSlotSeconds);
    RestartBurst(*coinsFX[i], pos);
    coinsFXTime[i] = globalGameTime;
}

void GameController::MakeStarFX(kx::Vector3 pos) {
    // There is one star burst and no slots, so a new star restarts it in its new place.
    if (starFX) RestartBurst(*starFX, pos);
}

void GameController::AddBullets(kx::GameObject& bullet) {
    if (gState == GameState::GameOver || !bullet.activeSelf()) return;
    bullet.SetActive(false);
    // Below the maximum the pick-up fills the gun; at or above it, it adds one on top. With a
    // maximum of 8, 3 becomes 8 and 8 becomes 9.
    bullets = bullets < mGun->bulletsMax ? mGun->bulletsMax : bullets + 1;
    UpdateBulletsLabel();  // the player sees the refill at once, not at the next shot
    if (gunBullets) gunBullets->BulletsCountChanged(bullets);
    mGun->ResetColors();
    if (ac) ac->PlayPickUPBullets();
    MakeBulletFX(bullet.transform().position());
}

kx::Routine GameController::StoneThrower() {
    // The first stone comes at least 13 seconds after the first shot: 5 here, 5 or more in the
    // loop and 3 of warning.
    co_await kx::WaitForSeconds(kStoneFirstWait);
    while (stoneActive) {
        co_await kx::WaitForSeconds(static_cast<float>(kx::Random::Range(5, 10)));
        PrepareForStone();
    }
}

void GameController::PrepareForStone() {
    // The loop tests stoneActive before its wait, so a run that ended during the wait is caught
    // here.
    if (!stoneActive) return;
    // The same fraction goes to the warning and to the throw, so that both mean the same place
    // across the view.
    const float p = kx::Random::Range(0.1f, 0.9f);
    if (giraNotif) giraNotif->Appear(p);
    StartRoutine(ThrowStone(p));
}

void GameController::MakeStones() {
    if (!stoneTemplate) return;
    for (int i = 0; i < kStonePool; ++i) stones_.push_back(stoneTemplate->Build(&transform(), false));
}

kx::Routine GameController::ThrowStone(float rPosX) {
    co_await kx::WaitForSeconds(kStoneWarning);
    // Maps the fraction to -maxOffsetX..maxOffsetX: with an offset of 3, 0.1 gives -2.4, 0.5 gives
    // 0 and 0.9 gives 2.4.
    const float x = 2.0f * maxOffsetX * rPosX - maxOffsetX;
    // Worked out after the warning, so the height follows the camera: camera at 10 and view height
    // 12 give 10 + 6 + 3 = 19.
    const float y = (cameraTR ? cameraTR->position().y : cameraPosY) + 0.5f * frustumHeight + kStoneAboveView;
    kx::GameObject* stone = nullptr;
    for (kx::GameObject* s : stones_)
        if (!s->activeSelf()) stone = s;
    if (giraNotif) giraNotif->Disappear();
    if (!stone) co_return;  // both stones still falling: this warning passes without one
    stone->transform().SetPosition({x, y, 0.0f});
    stone->transform().SetEulerAngles({0.0f, 180.0f, 0.0f});
    stone->SetActive(true);
    // The stone is built kinematic and would hang in the air without this.
    if (auto* body = stone->GetComponent<kx::Rigidbody>()) body->SetKinematic(false);
    co_await kx::WaitForSeconds(kStoneLife);
    // Being inactive is what marks a stone as free for a later throw.
    stone->SetActive(false);
}

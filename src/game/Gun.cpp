/*
 * Plays the gun's flashes and passes on what it touches. Each flash stops the material's running
 * tweens, sets its starting value at once and tweens away from it, so a new flash replaces one
 * still in progress. Trigger contacts are sorted by layer and handed to the run controller, which
 * is fetched in Start; while `gc` is null, contacts do nothing.
 */
#include "game/Gun.h"

#include "audio/AudioController.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/ShaderProperty.h"
#include "engine/tween/Tween.h"
#include "game/GameController.h"
#include "level/Layers.h"

namespace {

constexpr kx::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr kx::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};

// Tweens one colour property from its present value to `to`. The material is the tween's target,
// so Kill on that material ends it; the lambdas hold a bare pointer and do not keep the material
// alive.
void TweenColor(kx::Material& m, int property, kx::Color to, float seconds) {
    kx::Material* p = &m;
    kx::Tween::To(
        m, [p, property] { return p->GetColor(property); }, [p, property](kx::Vector4 v) { p->SetColor(property, v); },
        to, seconds);
}

}  // namespace

void Gun::Start() {
    gc = GameController::instance();
    if (rb) rb->SetCenterOfMass(centerOfMass);
    ResetColors();
}

void Gun::MakeAsCopy() {
    for (kx::BoxCollider* c : colliders) c->SetEnabled(false);
}

void Gun::MakeAsNormal() {
    for (kx::BoxCollider* c : colliders) c->SetEnabled(true);
}

void Gun::Shoot() {
    if (parts) parts->Play();
    if (!material) return;
    kx::Material* m = material.get();
    // Shots less than 0.2 s apart would otherwise leave two fades writing the same property.
    kx::Tween::Kill(*m);
    m->SetFloat(kx::ShaderProperty::Fade, 1.0f);
    kx::Tween::To(
        *m, [m] { return m->GetFloat(kx::ShaderProperty::Fade); },
        [m](float v) { m->SetFloat(kx::ShaderProperty::Fade, v); }, 0.0f, kFlashSeconds);
}

void Gun::ZeroShot() {
    if (!material) return;
    kx::Tween::Kill(*material);
    material->SetColor(kx::ShaderProperty::Color, kRed);
    material->SetColor(kx::ShaderProperty::ToonColor, kRed);
    TweenColor(*material, kx::ShaderProperty::Color, kWhite, kEmptyFlashSeconds);
    TweenColor(*material, kx::ShaderProperty::ToonColor, kWhite, kEmptyFlashSeconds);
}

void Gun::ResetColors() {
    if (!material) return;
    // Stopped first, or a running flash would overwrite the resting values on its next step.
    kx::Tween::Kill(*material);
    material->SetFloat(kx::ShaderProperty::Fade, 0.0f);
    material->SetColor(kx::ShaderProperty::Color, kWhite);
    material->SetColor(kx::ShaderProperty::ToonColor, WHITE_COLOR);
}

void Gun::FlyAway() {
    if (!rb) return;
    rb->SetUseGravity(false);
    // Replaces the velocity instead of adding to it, so any sideways drift or fall ends here.
    rb->SetVelocity({0.0f, kFlyAwaySpeed, 0.0f});
}

void Gun::OnTriggerEnter(kx::Collider& other) {
    if (!gc) return;
    kx::GameObject& go = other.gameObject();
    switch (go.layer()) {
        case Layers::Bullets:
            gc->AddBullets(go);
            break;
        case Layers::Coins:
            gc->PickCoin(go);
            break;
        case Layers::Jumper:
            gc->PickJump(go);
            break;
        case Layers::Exit:
            if (gc->ac) gc->ac->PlayContact();
            gc->NextLvl();
            break;
        case Layers::Star:
            gc->PickStar(go);
            break;
        default:
            break;
    }
}

// Sounds for a solid hit on any layer; unlike the trigger, it does not sort.
void Gun::OnCollisionEnter(kx::Collision&) {
    if (gc && gc->ac) gc->ac->PlayContact();
}

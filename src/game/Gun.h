#pragma once
// The gun the player fires, on the playable gun object (and on its two collider-less copies that
// draw it across the screen edges). The run controller fires it; this component owns the look of
// a shot (flash, empty click) and sorts what the gun's trigger touches by the other object's layer.
// Units: world units, seconds; shootForce is an impulse (kg units/s).
//
// Traps:
// - The template's body starts kinematic: the gun hangs until the first shot makes it dynamic.
// - `material` is the gun record's shared material: a flash shows on the gun and both copies.
// - A copy (kx::Instantiate) refers to its own points, body and colliders.
#include <memory>
#include <vector>

#include "audio/TapticImpact.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleBurst.h"

namespace kx {
class Material;
}  // namespace kx

class GameController;

class Gun : public kx::Cloneable<Gun> {
public:
    static constexpr kx::Color WHITE_COLOR{0.5f, 0.5f, 0.5f, 1.0f};  // resting "_ToonColor"
    static constexpr float kFlashSeconds = 0.2f;
    static constexpr float kEmptyFlashSeconds = 0.5f;
    static constexpr float kFlyAwaySpeed = 10.0f;  // units/s straight up

    GameController* gc = nullptr;                  // GameController::instance when the gun starts
    kx::Ref<kx::Rigidbody> rb{this};               // configured
    kx::Ref<kx::Transform> gunPoint_1{this};       // configured: the front point; the shell is ejected here
    kx::Ref<kx::Transform> gunPoint_2{this};       // configured: the rear point, where the impulse lands
    kx::Ref<kx::ParticleBurst> parts{this};        // configured, optional: the muzzle flash
    kx::RefList<kx::BoxCollider> colliders{this};  // configured: solid and trigger shapes
    TapticImpact taptic = TapticImpact::Light;
    kx::Vector3 centerOfMass{0.0f};  // local; given to rb when the gun starts
    int bulletsMax = 0;
    kx::Vector2 shotProps{2.0f, 0.8f};  // x: sideways divisor and braking factor; y: share of a downward push removed
    float shootForce = 0;
    float shootSpeed = 0;
    std::shared_ptr<kx::Material> material;

    void MakeAsCopy();    // every collider off: a copy touches nothing
    void MakeAsNormal();  // every collider on
    // The shot flash: parts played, "_Fade" 1 falling to 0 over kFlashSeconds.
    void Shoot();
    // The empty click: "_Color" and "_ToonColor" red, back to white over kEmptyFlashSeconds.
    void ZeroShot();
    // Material tweens stopped, "_Fade" 0, "_Color" white, "_ToonColor" WHITE_COLOR.
    void ResetColors();
    // Gravity off, velocity (0, kFlyAwaySpeed, 0).
    void FlyAway();

    void OnTriggerEnter(kx::Collider& other) override;
    void OnCollisionEnter(kx::Collision& collision) override;

protected:
    void Start() override;
};

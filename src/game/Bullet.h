#pragma once
// An ammunition pick-up (layer Bullets): `tr` is tilted 23 degrees about x and spins about its
// vertical axis by `speed` degrees per frame.
#include "engine/core/Math.h"
#include "game/ObjectController.h"
#include "game/PartLink.h"

class Bullet : public kx::Cloneable<Bullet, ObjectController> {
public:
    static constexpr float kTilt = 23.0f;  // degrees about x

    Bullet() = default;
    Bullet(const Bullet& other);

    kx::Transform* tr = nullptr;  // configured: the spinning part
    float speed = 1.0f;           // degrees per frame
    kx::Vector3 newRotationVec{0.0f};

protected:
    void AwakeObject() override { trLink_.Apply(*this, tr); }
    void Start() override { newRotationVec.x = kTilt; }
    void Update() override;

private:
    PartLink trLink_;
};

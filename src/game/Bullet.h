#pragma once
// An ammunition pick-up (layer Bullets): `tr` is tilted 23 degrees about x and spins about its
// vertical axis by `speed` degrees per frame.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"
#include "game/ObjectController.h"

class Bullet : public kx::Cloneable<Bullet, ObjectController> {
public:
    static constexpr float kTilt = 23.0f;  // degrees about x

    kx::Ref<kx::Transform> tr{this};  // configured: the spinning part
    float speed = 1.0f;               // degrees per frame
    kx::Vector3 newRotationVec{0.0f};

protected:
    void Start() override;
    void Update() override;

private:
    const kx::Renderer* model_ = nullptr;  // on `tr`'s object, taken at start
};

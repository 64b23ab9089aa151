#pragma once
// A star (layer Star): `tr` spins about its vertical axis by `speed` degrees per frame, untilted.
#include "engine/core/Math.h"
#include "game/ObjectController.h"
#include "game/PartLink.h"

class Star : public kx::Cloneable<Star, ObjectController> {
public:
    Star() = default;
    Star(const Star& other);

    kx::Transform* tr = nullptr;  // configured: the spinning part
    float speed = 1.0f;           // degrees per frame
    kx::Vector3 newRotationVec{0.0f};

protected:
    void AwakeObject() override { trLink_.Apply(*this, tr); }
    void Update() override;

private:
    PartLink trLink_;
};

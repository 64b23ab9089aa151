#pragma once
// A bar (or a cross of bars) turning about the axis that points out of the screen: each frame its
// world Euler angles become (0, 0, z) with z growing by `speed` degrees; negative turns the other way.
// Placement writes `speed` directly.
#include "engine/core/Math.h"
#include "game/ObjectController.h"

class Rotator : public kx::Cloneable<Rotator, ObjectController> {
public:
    float speed = 1.0f;  // degrees per frame
    kx::Vector3 newRotationVec{0.0f};

protected:
    void Update() override;
};

#pragma once
// A coin pick-up (layer Coins). No motion of its own: it keeps the turn SetRot gives it (the map
// staggers neighbouring coins); any spin comes from a decorative spinner under `tr`.
#include "engine/core/Math.h"
#include "game/ObjectController.h"
#include "game/PartLink.h"

class Coin : public kx::Cloneable<Coin, ObjectController> {
public:
    Coin() = default;
    Coin(const Coin& other);

    int coinIndex = 0;            // used by the whole-level layout only
    bool coinCached = false;      // not read
    kx::Transform* tr = nullptr;  // configured: the turning part
    kx::Vector3 newRotationVec{0.0f};

    // newRotationVec.y = degrees; tr's local Euler angles = newRotationVec.
    void SetRot(float degrees);

protected:
    void AwakeObject() override { trLink_.Apply(*this, tr); }

private:
    PartLink trLink_;
};

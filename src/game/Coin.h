#pragma once
// A coin pick-up (layer Coins). No motion of its own: it keeps the turn SetRot gives it (the map
// staggers neighbouring coins); any spin comes from a decorative spinner under `tr`.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/ObjectController.h"

class Coin : public kx::Cloneable<Coin, ObjectController> {
public:
    int coinIndex = 0;                // used by the whole-level layout only
    bool coinCached = false;          // not read
    kx::Ref<kx::Transform> tr{this};  // configured: the turning part
    kx::Vector3 newRotationVec{0.0f};

    // newRotationVec.y = degrees; tr's local Euler angles = newRotationVec.
    void SetRot(float degrees);
};

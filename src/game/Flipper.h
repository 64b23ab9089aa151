#pragma once
// A free-swinging paddle: `rb` is a dynamic body held on its pivot (frozen position) that the gun
// knocks round. No behaviour of its own; placement stops and straightens it with ResetObj.
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"
#include "game/ObjectController.h"

class Flipper : public kx::Cloneable<Flipper, ObjectController> {
public:
    kx::Ref<kx::Rigidbody> rb{this};  // configured: the swinging body

    // Velocity (and spin) 0, Euler angles of rb's transform (0, 180, 0).
    void ResetObj();
};

#pragma once
// A free-swinging paddle: `rb` is a dynamic body held on its pivot (frozen position) that the gun
// knocks round. No behaviour of its own; placement stops and straightens it with ResetObj.
#include "game/ObjectController.h"
#include "game/PartLink.h"

namespace kx {
class Rigidbody;
}

class Flipper : public kx::Cloneable<Flipper, ObjectController> {
public:
    Flipper() = default;
    Flipper(const Flipper& other);

    kx::Rigidbody* rb = nullptr;  // configured: the swinging body

    // Velocity (and spin) 0, Euler angles of rb's transform (0, 180, 0).
    void ResetObj();

protected:
    void AwakeObject() override;

private:
    PartLink rbLink_;
};

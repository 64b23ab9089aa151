#pragma once
// Plays its particle bursts once per activation of the object, at the end of that frame (or the
// next), so they start where the object stands by then: an effect pool may re-activate an effect
// first and move it to the pick-up after. The bursts must not play on their own (playOnEnable off).
#include <vector>

#include "engine/core/Component.h"

namespace kx {
class ParticleBurst;
}  // namespace kx

class BurstOnShow : public kx::Component {
public:
    std::vector<kx::ParticleBurst*> bursts;  // configured: bursts in this object's tree

    bool pending() const { return pending_; }

protected:
    void OnEnable() override { pending_ = true; }
    void LateUpdate() override;

private:
    bool pending_ = false;
};

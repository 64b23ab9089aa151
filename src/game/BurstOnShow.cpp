/*
 * Clears the flag before playing, and skips null entries.
 */
#include "game/BurstOnShow.h"

#include "engine/render/ParticleBurst.h"

void BurstOnShow::LateUpdate() {
    if (!pending_) return;
    pending_ = false;
    for (kx::ParticleBurst* b : bursts) {
        if (b) b->Play();
    }
}

/*
 * Scales a list of graphics down and back through one tween slot per list index, so both calls
 * need the same list order.
 */
#include "ui/PressFeel.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

void PressFeel::Press(const std::vector<kx::Transform*>& graphics, float scale) {
    for (std::size_t i = 0; i < graphics.size(); ++i) {
        kx::Transform* g = graphics[i];
        if (g == nullptr) continue;
        kx::Tween::Kill(*g);
        scales_.To(i, *g, scale, kPressSeconds, kx::Ease::OutQuad);
    }
}

// Replaces only the slot's own tween; other tweens started since the press go on.
void PressFeel::Release(const std::vector<kx::Transform*>& graphics) {
    for (std::size_t i = 0; i < graphics.size(); ++i)
        if (kx::Transform* g = graphics[i])
            scales_.To(i, *g, 1.0f, kReleaseSeconds, kx::Ease::OutElastic, kReleaseAmplitude);
}

/*
 * Reassigns the shared static settings to the same values as their initialisers, so both lists
 * must stay in step.
 */
#include "engine/render/RenderSettings.h"

namespace kx {

void RenderSettings::Reset() {
    fog = false;
    fogColor = {0.5f, 0.5f, 0.5f, 1};
    fogMode = FogMode::Linear;
    fogStartDistance = 0;
    fogEndDistance = 300;
    fogDensity = 0.01f;
    ambientLight = {0, 0, 0, 1};
    lightDirection = {0.4f, -0.7f, 0.6f};
}

}  // namespace kx

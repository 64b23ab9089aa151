#pragma once
// Scene-wide rendering settings: fog, ambient light and the one directional light of the toon
// shading. Read by every camera pass; Reset() restores the defaults (RenderSystem::Reset calls it).
#include "engine/core/Math.h"

namespace kx {

enum class FogMode { Linear, Exponential, ExponentialSquared };

class RenderSettings {
public:
    static inline bool fog = false;
    // The global fog colour; a toon material's _ColorFog is mixed over it by its alpha.
    static inline Color fogColor{0.5f, 0.5f, 0.5f, 1};
    static inline FogMode fogMode = FogMode::Linear;
    // Linear fog: distances from the camera in world units where fog starts and is complete.
    static inline float fogStartDistance = 0;
    static inline float fogEndDistance = 300;
    // Exponential fog density per world unit.
    static inline float fogDensity = 0.01f;
    // Added to lit colours (times the base colour); black by default.
    static inline Color ambientLight{0, 0, 0, 1};
    // The direction the light travels (need not be normalised): from the upper left, in front.
    static inline Vector3 lightDirection{0.4f, -0.7f, 0.6f};

    static void Reset();
};

}  // namespace kx

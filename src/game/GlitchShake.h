#pragma once
// A random, twitching glitch on a material of the Glitch shader: after a pause of 0 to 3 s it tears
// "_Glitch" to a value in [-0.1, 0.1] (and, two times in three, scrolls "_GlitchTex" to a row in
// [-1, 1]) within 0.07 to 0.15 s, holds it that long, settles back to 0 in 0.1 s, and starts over.
// Seconds of scaled time. The draws come from the engine's global generator, which the run shares
// with its course and effects.
//
// Trap: the tweens target the material, so they die with it; disabling the component stops the
// routine and leaves the material at rest.
#include <memory>

#include "engine/core/Component.h"

namespace kx {
class Material;
}  // namespace kx

class GlitchShake : public kx::Component {
public:
    static constexpr float kMaxPause = 3.0f;
    static constexpr float kMinTear = 0.07f, kMaxTear = 0.15f;
    static constexpr float kMaxGlitch = 0.1f;
    static constexpr float kMaxRow = 1.0f;
    static constexpr float kSettle = 0.1f;

    std::shared_ptr<kx::Material> mat;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Rest();
    kx::Routine Glitch();
};

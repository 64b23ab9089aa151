#pragma once
// Course objects move by fixed amounts per rendered frame (the game runs at its 60 fps cap), not
// per second: a speed of a per frame is 60 * a per second, whatever the frame time.
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

namespace FrameMotion {

inline constexpr float kFramesPerSecond = 60.0f;

// An angle that grows every frame, brought back by whole turns once it is far from zero, so float
// precision holds over long runs (the pose does not change). Non-finite input reads as 0.
inline float KeepTurn(float degrees) {
    if (!std::isfinite(degrees)) return 0.0f;
    if (std::fabs(degrees) < 36000.0f) return degrees;
    return std::fmod(degrees, 360.0f);
}

// A spinning part shows its angles only while its model is seen: the angle counts on every frame,
// but an unseen part (every part, headless) skips the rotation maths. Nothing reads a decoration's
// pose but the renderer. Without a model there is no telling, so the angles are written.
inline void ShowTurn(kx::Transform* part, const kx::Renderer* model, kx::Vector3 angles) {
    if (part && (model == nullptr || model->isVisible())) part->SetLocalEulerAngles(angles);
}

}  // namespace FrameMotion

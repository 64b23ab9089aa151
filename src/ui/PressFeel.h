#pragma once
// The shrink-and-spring of a pressed list button, shared by BtnScaleScript and ScrollBtnScript:
// a press stops every tween of each graphic and shrinks it to the given scale in kPressSeconds
// (OutQuad); a release springs it back to 1 in kReleaseSeconds with an elastic overshoot.
// Null graphics are skipped; the list must outlive the calls that use it.
#include <vector>

#include "ui/ScaleTweens.h"

namespace kx {
class Transform;
}  // namespace kx

class PressFeel {
public:
    static constexpr float kPressSeconds = 0.1f;
    static constexpr float kReleaseSeconds = 0.4f;
    static constexpr float kReleaseAmplitude = 2.0f;

    void Press(const std::vector<kx::Transform*>& graphics, float scale);
    void Release(const std::vector<kx::Transform*>& graphics);

private:
    ScaleTweens scales_;
};

#pragma once
// Easing curves: map normalised time t in [0, 1] to progress. Every curve gives exactly 0 at t = 0
// and exactly 1 at t = 1; Back and Elastic leave [0, 1] in between (that is their point).
#include <optional>
#include <string_view>

namespace kx {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// How far Back curves pull past their ends (10% overshoot).
inline constexpr float kDefaultOvershoot = 1.70158f;
// Elastic amplitude; values below 1 read as 1 (a smaller swing could not reach the end value).
inline constexpr float kDefaultAmplitude = 1.0f;

// The parameter a curve uses when none is given: the overshoot for Back, the amplitude otherwise.
float DefaultEaseParameter(Ease ease);

// `overshootOrAmplitude` is the overshoot of Back curves and the amplitude of Elastic ones;
// `period` (in units of t) is used by Elastic only: 0 or less means 0.3, or 0.45 for InOutElastic.
// t is clamped to [0, 1].
float EvaluateEase(Ease ease, float t, float overshootOrAmplitude, float period = 0.0f);
inline float EvaluateEase(Ease ease, float t) { return EvaluateEase(ease, t, DefaultEaseParameter(ease), 0.0f); }

// The enumerator's name ("OutBack"); ParseEase reads it back, ignoring ASCII case, for content files.
std::string_view EaseName(Ease ease);
std::optional<Ease> ParseEase(std::string_view name);

}  // namespace kx

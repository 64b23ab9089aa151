/*
 * Computes easing curves in closed form and maps between curves and their names. EvaluateEase
 * settles both ends first, then picks one formula by enumerator, calling OutBounce for the three
 * bounce curves and ElasticShift for the three elastic ones. EaseName and ParseEase share one name
 * table indexed by the enumerator's value. Apart from constants there is no shared state, so calls
 * don't depend on one another.
 */
#include "engine/tween/Ease.h"

#include <array>
#include <cmath>

#include "engine/core/TextCase.h"

namespace kx {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kHalfPi = kPi * 0.5f;
constexpr float kTwoPi = kPi * 2.0f;

float OutBounce(float t) {
    constexpr float k = 7.5625f;
    if (t < 1.0f / 2.75f) return k * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return k * t * t + 0.984375f;
}

// The phase shift that makes an elastic wave of amplitude `a` start at 0.
float ElasticShift(float a, float p) { return a <= 1.0f ? p / 4.0f : p / kTwoPi * std::asin(1.0f / a); }

// Must stay in the order of the Ease enumerators, since both lookups use the position as the
// value. An extra name fails to compile, but a missing one only leaves an empty view at the end.
constexpr std::array<std::string_view, kEaseCount> kNames = {
    "Linear",       "InSine",     "OutSine",   "InOutSine", "InQuad",     "OutQuad",   "InOutQuad",   "InCubic",
    "OutCubic",     "InOutCubic", "InQuart",   "OutQuart",  "InOutQuart", "InQuint",   "OutQuint",    "InOutQuint",
    "InExpo",       "OutExpo",    "InOutExpo", "InCirc",    "OutCirc",    "InOutCirc", "InElastic",   "OutElastic",
    "InOutElastic", "InBack",     "OutBack",   "InOutBack", "InBounce",   "OutBounce", "InOutBounce",
};

}  // namespace

// Curves other than Back and Elastic get the amplitude too, but their formulas never read it.
float DefaultEaseParameter(Ease ease) {
    switch (ease) {
        case Ease::InBack:
        case Ease::OutBack:
        case Ease::InOutBack:
            return kDefaultOvershoot;
        default:
            return kDefaultAmplitude;
    }
}

// An Out curve is its In curve turned round, 1 - In(1 - t), and an InOut curve plays both at half
// size, meeting at 0.5. The formulas below rely on t lying strictly between 0 and 1.
float EvaluateEase(Ease ease, float t, float s, float period) {
    // Exact ends for every curve, and no NaN from t outside [0, 1].
    if (!(t > 0.0f)) return 0.0f;
    // Needed for more than speed: OutExpo, for instance, would reach only 1 - 2^-10 at t = 1.
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kHalfPi);
        case Ease::OutSine:
            return std::sin(t * kHalfPi);
        case Ease::InOutSine:
            return -0.5f * (std::cos(kPi * t) - 1.0f);
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return -t * (t - 2.0f);
        case Ease::InOutQuad:
            t *= 2.0f;
            if (t < 1.0f) return 0.5f * t * t;
            // The second half restarts from 0: t = 0.75 doubles to 1.5, becomes 0.5 here and
            // yields 0.875.
            t -= 1.0f;
            return -0.5f * (t * (t - 2.0f) - 1.0f);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            t -= 1.0f;
            return t * t * t + 1.0f;
        case Ease::InOutCubic:
            t *= 2.0f;
            if (t < 1.0f) return 0.5f * t * t * t;
            t -= 2.0f;
            return 0.5f * (t * t * t + 2.0f);
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            t -= 1.0f;
            // An even power loses the sign of the shifted t, so this is negated where the cubic
            // and quintic forms are not. t = 0.5 gives -(0.0625 - 1) = 0.9375.
            return -(t * t * t * t - 1.0f);
        case Ease::InOutQuart:
            t *= 2.0f;
            if (t < 1.0f) return 0.5f * t * t * t * t;
            t -= 2.0f;
            return -0.5f * (t * t * t * t - 2.0f);
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint:
            t -= 1.0f;
            return t * t * t * t * t + 1.0f;
        case Ease::InOutQuint:
            t *= 2.0f;
            if (t < 1.0f) return 0.5f * t * t * t * t * t;
            t -= 2.0f;
            return 0.5f * (t * t * t * t * t + 2.0f);
        case Ease::InExpo:
            return std::exp2(10.0f * (t - 1.0f));
        case Ease::OutExpo:
            return 1.0f - std::exp2(-10.0f * t);
        case Ease::InOutExpo:
            t *= 2.0f;
            if (t < 1.0f) return 0.5f * std::exp2(10.0f * (t - 1.0f));
            return 0.5f * (2.0f - std::exp2(-10.0f * (t - 1.0f)));
        case Ease::InCirc:
            // The root stays real only because t is below 1 here; t = 0.6 gives 1 - 0.8 = 0.2.
            return -(std::sqrt(1.0f - t * t) - 1.0f);
        case Ease::OutCirc:
            t -= 1.0f;
            return std::sqrt(1.0f - t * t);
        case Ease::InOutCirc:
            t *= 2.0f;
            if (t < 1.0f) return -0.5f * (std::sqrt(1.0f - t * t) - 1.0f);
            t -= 2.0f;
            return 0.5f * (std::sqrt(1.0f - t * t) + 1.0f);
        case Ease::InElastic: {
            const float p = period > 0.0f ? period : 0.3f;
            const float a = s > 1.0f ? s : 1.0f;
            // With this shift the sine equals -1/a at the shifted t = 0, which cancels the
            // amplitude, so the curve lands on 1 whatever a is.
            const float shift = ElasticShift(a, p);
            t -= 1.0f;
            return -(a * std::exp2(10.0f * t) * std::sin((t - shift) * kTwoPi / p));
        }
        case Ease::OutElastic: {
            const float p = period > 0.0f ? period : 0.3f;
            const float a = s > 1.0f ? s : 1.0f;
            const float shift = ElasticShift(a, p);
            return a * std::exp2(-10.0f * t) * std::sin((t - shift) * kTwoPi / p) + 1.0f;
        }
        case Ease::InOutElastic: {
            const float p = period > 0.0f ? period : 0.45f;
            const float a = s > 1.0f ? s : 1.0f;
            const float shift = ElasticShift(a, p);
            // Now runs from -1 to 1, with the wave strongest at 0. There the wave is -1 and both
            // branches give 0.5, so the halves join without a jump.
            t = t * 2.0f - 1.0f;
            const float wave = a * std::sin((t - shift) * kTwoPi / p);
            if (t < 0.0f) return -0.5f * std::exp2(10.0f * t) * wave;
            return 0.5f * std::exp2(-10.0f * t) * wave + 1.0f;
        }
        case Ease::InBack:
            // Negative while t is below s / (s + 1), which is the pull backwards: the default s at
            // t = 0.5 gives about -0.088. With s = 0 this is a plain cubic.
            return t * t * ((s + 1.0f) * t - s);
        case Ease::OutBack:
            t -= 1.0f;
            return t * t * ((s + 1.0f) * t + s) + 1.0f;
        case Ease::InOutBack: {
            // Makes up for the halving below: the default 1.70158 becomes about 2.595, which keeps
            // the dip near 10% of the full range.
            const float k = s * 1.525f;
            t *= 2.0f;
            if (t < 1.0f) return 0.5f * (t * t * ((k + 1.0f) * t - k));
            t -= 2.0f;
            return 0.5f * (t * t * ((k + 1.0f) * t + k) + 2.0f);
        }
        case Ease::InBounce:
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            // Mirrors the bounce into the first half: t = 0.25 gives 0.5 * (1 - 0.765625), about
            // 0.117.
            if (t < 0.5f) return 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t));
            return 0.5f * OutBounce(2.0f * t - 1.0f) + 0.5f;
    }
    // Reached only by a value that is no enumerator, such as a bad cast; it then behaves as
    // Linear.
    return t;
}

// The view points at a string literal, so it stays valid for the whole run. A value outside the
// enum gives an empty view.
std::string_view EaseName(Ease ease) {
    const int i = static_cast<int>(ease);
    return i >= 0 && i < kEaseCount ? kNames[static_cast<size_t>(i)] : std::string_view{};
}

// Tries the names in table order and turns the matching position into the enumerator: "outback"
// matches position 26, Ease::OutBack.
std::optional<Ease> ParseEase(std::string_view name) {
    for (int i = 0; i < kEaseCount; ++i)
        if (EqualsIgnoreCase(name, kNames[static_cast<size_t>(i)])) return static_cast<Ease>(i);
    return std::nullopt;
}

}  // namespace kx

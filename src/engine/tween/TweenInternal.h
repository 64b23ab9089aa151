#pragma once
// Between Tween.cpp (what to tween) and TweenManager.cpp (storage and clock). Not for game code.
#include <cstdint>
#include <span>

#include "engine/core/Math.h"
#include "engine/tween/InlineFunction.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace kx {

namespace tween_detail {

// Every value tween is stored as a Vector4; unused components stay 0.
using Getter = InlineFunction<Vector4(), 48>;
using Setter = InlineFunction<void(Vector4), 48>;

// Which local value of a Transform a shake or punch moves.
enum class Channel : std::uint8_t { Position, Rotation, Scale };

struct WobbleParams {
    Vector3 amount{0};  // shake strength or punch vector
    int vibrato = 10;
    float randomness = 90.0f;  // shake only
    float elasticity = 1.0f;   // punch only
    bool fadeOut = true;       // shake only
    bool punch = false;
};

}  // namespace tween_detail

struct TweenManager::Internal {
    static Tweener CreateValue(Object& target, tween_detail::Getter getter, tween_detail::Setter setter,
                               Vector4 endValue, float duration);
    static Tweener CreateRotateAdd(Transform& t, Vector3 eulerDelta, float duration);
    static Tweener CreatePath(Transform& t, std::span<const Vector3> waypoints, float duration, int subdivisions);
    static Tweener CreateWobble(Transform& t, tween_detail::Channel channel, float duration,
                                const tween_detail::WobbleParams& params);
    static int KillMatching(const Object* target, bool complete);  // null target: every tween
    static void Bind(Object& target) { TweenManager::Bind(target); }
    static void Unbind(Object& target) { TweenManager::Unbind(target); }
};

}  // namespace kx

#pragma once
// One move of a UIAnimController group: `node`'s anchored position (canvas units) tweened over
// `speed` seconds after `delay` seconds, with `ease`, as `type` says (AnimType.h).
#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweener.h"
#include "ui/AnimType.h"

namespace kx {
class RectTransform;
}  // namespace kx

struct UINode {
    kx::RectTransform* node = nullptr;
    kx::Vector2 offsetPos{0, 0};
    float speed = 0.5f;
    float delay = 0.0f;
    kx::Ease ease = kx::Ease::OutQuad;
    AnimType type = AnimType::AddOffset;
    // Working value: the move this node is running, if any.
    kx::Tweener move;
};

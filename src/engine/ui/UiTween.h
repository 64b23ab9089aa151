#pragma once
// Tween shortcuts for UI values. Colour and fade tweens are bound to the Graphic, layout tweens
// to the RectTransform: Tween::Kill on that component stops them (a Transform tween such as
// Tween::Scale is bound to the Transform instead).
#include "engine/core/Math.h"
#include "engine/tween/Tweener.h"

namespace kx {

class Graphic;
class RectTransform;

class UiTween {
public:
    static Tweener Color(Graphic& graphic, kx::Color to, float duration);
    static Tweener Fade(Graphic& graphic, float alpha, float duration);
    static Tweener AnchorPos(RectTransform& rect, Vector2 to, float duration);
    static Tweener SizeDelta(RectTransform& rect, Vector2 to, float duration);
};

}  // namespace kx

/*
 * Each shortcut hands Tween::To the component to bind to, a getter, a setter, the end value and
 * the duration. The lambdas capture a plain pointer and own nothing, so the component must outlive
 * every call the tween makes to them.
 */
#include "engine/ui/UiTween.h"

#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace kx {

// The value travels as a Vector4, so alpha moves along with the other channels.
Tweener UiTween::Color(Graphic& g, kx::Color to, float duration) {
    Graphic* p = &g;
    return Tween::To(
        g, [p] { return p->color(); }, [p](Vector4 c) { p->SetColor(c); }, to, duration);
}

Tweener UiTween::Fade(Graphic& g, float alpha, float duration) {
    Graphic* p = &g;
    return Tween::To(
        g, [p] { return p->alpha(); }, [p](float a) { p->SetAlpha(a); }, alpha, duration);
}

Tweener UiTween::AnchorPos(RectTransform& r, Vector2 to, float duration) {
    RectTransform* p = &r;
    return Tween::To(
        r, [p] { return p->anchoredPosition(); }, [p](Vector2 v) { p->SetAnchoredPosition(v); }, to, duration);
}

Tweener UiTween::SizeDelta(RectTransform& r, Vector2 to, float duration) {
    RectTransform* p = &r;
    return Tween::To(
        r, [p] { return p->sizeDelta(); }, [p](Vector2 v) { p->SetSizeDelta(v); }, to, duration);
}

}  // namespace kx

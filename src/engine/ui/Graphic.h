#pragma once
// Base of everything a Canvas draws (Image, Text). Needs a RectTransform on its object
// (RectTransform::Create makes one; Awake adds one when it is missing).
//
// Colours are straight alpha, 0..1. What reaches the screen is
//   color * transitionTint (a Button's state tint) with alpha times every CanvasGroup alpha above.
// raycastTarget: whether pointers hit this graphic (a hit reaches the handlers of the graphic's
// object and its parents). A fully transparent graphic still catches pointers: use that for
// invisible touch areas, and clear raycastTarget on decorations that must let taps through.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiDrawContext.h"

namespace kx {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    Color color() const { return color_; }
    void SetColor(Color c);
    float alpha() const { return color_.a; }
    void SetAlpha(float a) { SetColor({color_.r, color_.g, color_.b, a}); }

    bool raycastTarget = true;

    // Multiplied into the colour; set by Button transitions.
    Color transitionTint() const { return tint_; }
    void SetTransitionTint(Color c) { tint_ = c; }

    // Null when the object has none.
    RectTransform* rectTransform() const;
    Canvas* canvas() const;

    // Draws into the batch of the canvas pass.
    virtual void Draw(const UiDrawContext& ctx) = 0;
    // Whether a point in local space (canvas units, relative to the pivot) hits, given the
    // element's rectangle; anywhere inside it by default.
    virtual bool HitsLocalPoint(Vector2 local, const Rect& rect) const { return rect.Contains(local); }

protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;
    void Awake() override;
    // The colour a draw uses: colour, tint and the group alpha.
    Color DrawColor(const UiDrawContext& ctx) const;
    // Called when the colour changes (Text keeps per-glyph colours).
    virtual void OnColorChanged() {}

private:
    Color color_{1, 1, 1, 1};
    Color tint_{1, 1, 1, 1};
};

}  // namespace kx

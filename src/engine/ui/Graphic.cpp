/*
 * Gives drawable UI components their common ground: a RectTransform added on waking, a colour that
 * notifies subclasses only when it really changes, and the final colour computed afresh for each
 * draw.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace kx {

void Graphic::Awake() { RectTransform::Of(gameObject()); }

void Graphic::SetColor(Color c) {
    if (c == color_) return;
    color_ = c;
    OnColorChanged();
}

RectTransform* Graphic::rectTransform() const { return gameObject().GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const {
    const RectTransform* rt = rectTransform();
    return rt ? rt->canvas() : nullptr;
}

Color Graphic::DrawColor(const UiDrawContext& ctx) const {
    Color c = color_ * tint_;
    c.a *= ctx.alpha;
    return c;
}

}  // namespace kx

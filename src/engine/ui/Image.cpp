/*
 * Turns the sprite and fill settings into a cached list of quads and draws them. Setters only
 * raise a dirty flag when a value differs; mesh() and Draw() compare that flag, the rectangle and
 * the pivot with the last build and call Rebuild when one is stale. Rebuild fits the aspect ratio,
 * then adds a single quad, cut short for a linear fill, or leaves a partial pie to BuildRadial.
 * Colour is applied while drawing, so fades and tints need no rebuild.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Logger.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"

namespace kx {
namespace {

// The point where a ray from the centre of the square [-1, 1]^2 at `degrees` from `origin`
// (clockwise or not) leaves it.
Vector2 SquareEdge(Vector2 origin, float degrees, bool clockwise) {
    // With y up, positive angles turn counter-clockwise, hence the minus sign for clockwise.
    const float a = degrees * Deg2Rad * (clockwise ? -1.0f : 1.0f);
    const float c = std::cos(a), s = std::sin(a);
    const Vector2 d(origin.x * c - origin.y * s, origin.x * s + origin.y * c);
    // Dividing by the larger component pushes the point out to the border: 45 degrees clockwise
    // from (0, 1) gives (0.71, 0.71), which becomes the corner (1, 1). The direction has unit
    // length, so the divisor is never zero.
    const float m = std::max(std::abs(d.x), std::abs(d.y));
    return d / m;
}

}  // namespace

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
    if (sprite == sprite_) return;
    sprite_ = std::move(sprite);
    Dirty();
}

void Image::SetType(Type t) {
    if (t != type_) type_ = t, Dirty();
}
void Image::SetFillMethod(FillMethod m) {
    if (m != fillMethod_) fillMethod_ = m, Dirty();
}
void Image::SetFillOrigin(int origin) {
    if (origin != fillOrigin_) fillOrigin_ = origin, Dirty();
}
void Image::SetFillAmount(float amount) {
    // Without the finite test a NaN would pass through the clamp and, being unequal to itself,
    // mark the mesh dirty on every call. Infinity counts as 0 too.
    amount = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
    if (amount != fillAmount_) fillAmount_ = amount, Dirty();
}
void Image::SetFillClockwise(bool clockwise) {
    if (clockwise != fillClockwise_) fillClockwise_ = clockwise, Dirty();
}
void Image::SetPreserveAspect(bool value) {
    if (value != preserveAspect_) preserveAspect_ = value, Dirty();
}

void Image::SetNativeSize() {
    if (!sprite_) return;
    RectTransform* rt = rectTransform();
    if (rt == nullptr) {
        Logger::Error("Image: SetNativeSize on '" + gameObject().name() + "', which has no RectTransform");
        return;
    }
    // A sprite 200 pixels wide at 50 pixels per unit becomes 400 canvas units wide.
    const Vector2 size = sprite_->size() * (100.0f / sprite_->pixelsPerUnit());
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, size.x);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, size.y);
}

void Image::AddQuad(const Vector2 p[4], const Vector2 uv[4]) {
    for (int i = 0; i < 4; ++i) mesh_.push_back({p[i], uv[i]});
}

void Image::BuildRadial(const Rect& r, const Vector4& uv) {
    static constexpr Vector2 kOrigins[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    // The table follows the radial origin constants: bottom, right, top, left. Values outside 0..3
    // use the nearest one.
    const Vector2 origin = kOrigins[std::clamp(fillOrigin_, 0, 3)];
    const float sweep = 360.0f * fillAmount_;
    // Square space [-1, 1]^2 to the rectangle and to the sprite's texture coordinates.
    auto place = [&](Vector2 q) { return r.center() + q * (0.5f * r.size()); };
    auto tex = [&](Vector2 q) {
        const Vector2 t = 0.5f * (q + Vector2(1));
        return Vector2(uv.x + (uv.z - uv.x) * t.x, uv.y + (uv.w - uv.y) * t.y);
    };
    // One quad per quarter turn: centre, start edge point, the corner (when passed) and end point.
    for (int k = 0; k < 4; ++k) {
        const float a0 = 90.0f * static_cast<float>(k);
        if (a0 >= sweep) break;
        const float a1 = std::min(a0 + 90.0f, sweep);
        // Origins are edge midpoints, so each quarter turn passes one corner, halfway through. A
        // fill of 0.3 sweeps 108 degrees: the first quad runs from 0 to 90 through the corner at
        // 45; the second runs from 90 to 108, short of its corner at 135, so its last two points
        // coincide and it collapses to a triangle.
        const float corner = a0 + 45.0f;
        const Vector2 q[4] = {Vector2(0), SquareEdge(origin, a0, fillClockwise_),
                              SquareEdge(origin, a1 > corner ? corner : a1, fillClockwise_),
                              SquareEdge(origin, a1, fillClockwise_)};
        Vector2 p[4], t[4];
        for (int i = 0; i < 4; ++i) p[i] = place(q[i]), t[i] = tex(q[i]);
        AddQuad(p, t);
    }
}

void Image::Rebuild(const Rect& rect, Vector2 pivot) {
    // The inputs are recorded before any early return, so an empty mesh also counts as up to date.
    dirty_ = false;
    builtRect_ = rect;
    builtPivot_ = pivot;
    mesh_.clear();
    Rect r = rect;
    const Vector4 uv = sprite_ ? sprite_->uvRect() : Vector4(0, 0, 1, 1);
    if (preserveAspect_ && sprite_ && sprite_->size().x > 0 && sprite_->size().y > 0 && r.width > 0 && r.height > 0) {
        const float spriteAspect = sprite_->size().x / sprite_->size().y;
        // A square sprite in a 200 x 100 rectangle is narrowed to 100, and a pivot of 0.5 moves
        // its left edge from -100 to -50.
        if (r.width / r.height > spriteAspect) {
            const float w = r.height * spriteAspect;
            r.x += (r.width - w) * pivot.x;
            r.width = w;
        } else {
            const float h = r.width / spriteAspect;
            r.y += (r.height - h) * pivot.y;
            r.height = h;
        }
    }
    if (type_ == Type::Filled && fillAmount_ <= 0) return;
    // A full pie is the whole rectangle, so it falls through to the plain quad below.
    if (type_ == Type::Filled && fillMethod_ == FillMethod::Radial360 && fillAmount_ < 1) {
        BuildRadial(r, uv);
        return;
    }
    float x0 = r.x, x1 = r.x + r.width, y0 = r.y, y1 = r.y + r.height;
    float u0 = uv.x, u1 = uv.z, v0 = uv.y, v1 = uv.w;
    if (type_ == Type::Filled && fillAmount_ < 1) {
        const float f = fillAmount_;
        // Position and texture are cut by the same fraction, so the sprite is cropped and not
        // squeezed. With x from -100 to 100 and a fill of 0.25, the left origin keeps -100 to -50
        // and the right one 50 to 100. Any origin other than the right edge counts as left,
        // including the radial default of 2.
        if (fillMethod_ == FillMethod::Horizontal) {
            if (fillOrigin_ == kOriginRightEdge)
                x0 = x1 - r.width * f, u0 = u1 - (uv.z - uv.x) * f;
            else
                x1 = x0 + r.width * f, u1 = u0 + (uv.z - uv.x) * f;
        } else if (fillMethod_ == FillMethod::Vertical) {
            if (fillOrigin_ == kOriginTopEdge)
                y0 = y1 - r.height * f, v0 = v1 - (uv.w - uv.y) * f;
            else
                y1 = y0 + r.height * f, v1 = v0 + (uv.w - uv.y) * f;
        }
    }
    const Vector2 p[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    const Vector2 t[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    AddQuad(p, t);
}

std::span<const UiVertex> Image::mesh() {
    const RectTransform* rt = rectTransform();
    const Rect r = rt ? rt->rect() : Rect{};
    const Vector2 pivot = rt ? rt->pivot() : Vector2(0.5f);
    if (dirty_ || r != builtRect_ || pivot != builtPivot_) Rebuild(r, pivot);
    return mesh_;
}

void Image::Draw(const UiDrawContext& ctx) {
    const RectTransform* rt = rectTransform();
    const Vector2 pivot = rt ? rt->pivot() : Vector2(0.5f);
    if (dirty_ || ctx.rect != builtRect_ || pivot != builtPivot_) Rebuild(ctx.rect, pivot);
    if (mesh_.empty()) return;
    const Color c = DrawColor(ctx);
    if (c.a <= 0) return;
    const std::uint32_t packed = SpriteBatch::PackColor(c);
    // The buffer is borrowed from the context and overwritten here, so nothing may be kept in it
    // between draws.
    auto& out = *ctx.scratch;
    out.resize(mesh_.size());
    for (size_t i = 0; i < mesh_.size(); ++i) {
        // The result is not divided by w, so toScreen has to be affine.
        const Vector4 p = ctx.toScreen * Vector4(mesh_[i].position, 0, 1);
        out[i] = {{p.x, p.y, 0}, mesh_[i].uv, packed};
    }
    ctx.batch->DrawVertices(sprite_ ? sprite_->texture().get() : nullptr, out);
}

}  // namespace kx

/*
 * Keeps a label's layout and glyph quads cached and turns them into vertices when it is drawn. The
 * setters only mark the layout dirty; LayoutFor rebuilds it on the next read or draw and marks the
 * quads dirty in turn. Draw then checks the quads against the scale, origin and atlas generation
 * they were built for, calls BuildQuads if one differs, and transforms the result into the batch.
 * Link lookups go through the same LayoutFor, so they hit the layout that gets drawn. The
 * preferred sizes are measured in a separate layout, leaving the cached one untouched.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/render/SpriteBatch.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"

namespace kx {
namespace {

// The raw pointer does not own the font. Callers still check it for null, because the default font
// may be missing too.
Font* Resolve(const std::shared_ptr<Font>& font) { return font ? font.get() : Font::Default().get(); }

// The tolerance is relative to `b` above 1 and absolute below it: 2e-4 when b is 2, 1e-4 when b is
// 0.5.
bool Near(float a, float b) { return std::abs(a - b) <= 1e-4f * std::max(1.0f, std::abs(b)); }

}  // namespace

void Text::SetText(std::string_view text) {
    if (text == text_) return;
    text_.assign(text.data(), text.size());
    Changed();
}

void Text::SetFont(std::shared_ptr<Font> font) {
    if (font == font_) return;
    font_ = std::move(font);
    Changed();
}

void Text::SetFontSize(float size) {
    // NaN, infinite and negative sizes all end up as 0, for which TextLayout::Build gives an empty
    // layout.
    size = std::isfinite(size) ? std::max(size, 0.0f) : 0.0f;
    if (size != settings_.fontSize) settings_.fontSize = size, Changed();
}

void Text::SetFontStyle(FontStyle style) {
    const bool bold = style == FontStyle::Bold;
    if (bold != settings_.bold) settings_.bold = bold, Changed();
}

void Text::SetAlignment(TextAnchor anchor) {
    if (anchor != settings_.alignment) settings_.alignment = anchor, Changed();
}

void Text::SetLineSpacing(float spacing) {
    if (!std::isfinite(spacing)) spacing = 1;
    if (spacing != settings_.lineSpacing) settings_.lineSpacing = spacing, Changed();
}

void Text::SetWrap(bool wrap) {
    if (wrap != settings_.wrap) settings_.wrap = wrap, Changed();
}

void Text::SetTruncate(bool truncate) {
    if (truncate != settings_.truncate) settings_.truncate = truncate, Changed();
}

void Text::SetRichText(bool rich) {
    if (rich != settings_.richText) settings_.richText = rich, Changed();
}

void Text::SetBestFit(bool on, float minSize, float maxSize) {
    settings_.bestFit = on;
    // Swapped limits are put in order and kept at 1 or more: (40, 10) is stored as 10 to 40.
    settings_.minSize = std::max(1.0f, std::min(minSize, maxSize));
    settings_.maxSize = std::max(1.0f, std::max(minSize, maxSize));
    Changed();
}

// The font pointer is part of the cache key, so a label with no font of its own is laid out again
// if the default font becomes another object. The rectangle's position is not: the layout is
// relative to the box corner, and only the quads depend on the origin.
const TextLayout& Text::LayoutFor(const Rect& rect) {
    Font* font = Resolve(font_);
    const Vector2 box = rect.size();
    if (layoutDirty_ || box != layoutBox_ || font != layoutFont_) {
        TextLayout::Settings s = settings_;
        s.box = box;
        layout_.Build(text_, font, s);
        layoutDirty_ = false;
        layoutBox_ = box;
        layoutFont_ = font;
        quadsDirty_ = true;
    }
    return layout_;
}

const TextLayout& Text::layout() {
    const RectTransform* rt = rectTransform();
    return LayoutFor(rt ? rt->rect() : Rect{});
}

float Text::preferredWidth() {
    TextLayout::Settings s = settings_;
    s.wrap = false;
    s.truncate = false;
    s.bestFit = false;
    // The box is left as it is in settings_, because without wrapping, truncation or best fit it
    // moves the lines but does not change their widths.
    scratch_.Build(text_, Resolve(font_), s);
    return scratch_.width();
}

float Text::preferredHeight() {
    const RectTransform* rt = rectTransform();
    TextLayout::Settings s = settings_;
    s.box = rt ? rt->rect().size() : Vector2(0);
    s.truncate = false;
    s.bestFit = false;
    scratch_.Build(text_, Resolve(font_), s);
    return scratch_.height();
}

const TextLink& Text::link(int index) {
    // Static, so the reference returned for an index out of range stays valid.
    static const TextLink kNone;
    const auto links = layout().links();
    return index >= 0 && index < static_cast<int>(links.size()) ? links[static_cast<size_t>(index)] : kNone;
}

int Text::FindLinkIndexAt(Vector2 screenPoint) {
    const RectTransform* rt = rectTransform();
    if (rt == nullptr) return -1;
    Vector2 local;
    if (!rt->ScreenPointToLocal(screenPoint, local)) return -1;
    const Rect r = rt->rect();
    // The local point is relative to the pivot, the layout to the bottom-left corner. In a 200 x
    // 100 rectangle with a centred pivot, min is (-100, -50), so local (0, 0) becomes (100, 50).
    return LayoutFor(r).FindLink(local - r.min());
}

std::string Text::FindLinkAt(Vector2 screenPoint) {
    const int i = FindLinkIndexAt(screenPoint);
    return i < 0 ? std::string() : link(i).id;
}

void Text::BuildQuads(const Rect& rect, float pixelsPerUnit) {
    Font* font = layoutFont_;
    quadsDirty_ = false;
    quadsPixelsPerUnit_ = pixelsPerUnit;
    quadsOrigin_ = rect.min();
    quads_.clear();
    if (font == nullptr || !(pixelsPerUnit > 0)) return;
    // A glyph added now may clear a full atlas, moving those placed before it: start over once.
    for (int attempt = 0; attempt < 2; ++attempt) {
        quads_.clear();
        // Read before any glyph is requested: if it is the same after the pass, no UV taken during
        // the pass has gone stale.
        const std::uint32_t generation = font->atlas().generation();
        for (const TextLayout::Glyph& g : layout_.glyphs()) {
            if (g.codepoint <= ' ') continue;
            // The bitmap size follows the screen scale: size 60 at 0.5 pixels per unit asks for 30
            // pixels.
            const int px = static_cast<int>(std::lround(g.size * pixelsPerUnit));
            if (px < 1) continue;
            const GlyphAtlas::Entry* e = font->Glyph(g.glyph, g.bold, std::min(px, Font::kMaxPixelSize));
            if (e == nullptr || e->w == 0) continue;
            Quad q;
            // Entry offsets and sizes are in pixels, so they are divided back into canvas units:
            // at 0.5 pixels per unit an 18 pixel wide bitmap spans 36 units.
            q.min = rect.min() + g.origin + e->offset / pixelsPerUnit;
            q.max = q.min + Vector2(static_cast<float>(e->w), static_cast<float>(e->h)) / pixelsPerUnit;
            q.uv = font->atlas().UvRect(*e);
            q.hasColor = g.hasColor;
            q.color = g.color;
            quads_.push_back(q);
        }
        if (font->atlas().generation() == generation) break;
    }
    // Lets Draw notice when another label using this font has cleared the atlas since.
    quadsAtlasGeneration_ = font->atlas().generation();
}

void Text::Draw(const UiDrawContext& ctx) {
    // Must come first: it refreshes layoutFont_ and sets quadsDirty_, which the lines below rely
    // on.
    LayoutFor(ctx.rect);
    Font* font = layoutFont_;
    if (font == nullptr) return;
    if (quadsDirty_ || ctx.pixelsPerUnit != quadsPixelsPerUnit_ || ctx.rect.min() != quadsOrigin_ ||
        font->atlas().generation() != quadsAtlasGeneration_)
        BuildQuads(ctx.rect, ctx.pixelsPerUnit);
    Texture* atlas = font->atlas().texture();
    if (quads_.empty() || atlas == nullptr) return;
    const Color base = DrawColor(ctx);
    if (base.a <= 0) return;
    const Color tint = transitionTint();
    const std::uint32_t basePacked = SpriteBatch::PackColor(base);
    const Matrix4& m = ctx.toScreen;
    // Unrotated and unscaled beyond the canvas: put every bitmap on whole pixels, one texel to a pixel.
    const bool snap =
        m[0][1] == 0 && m[1][0] == 0 && Near(m[0][0], ctx.pixelsPerUnit) && Near(m[1][1], ctx.pixelsPerUnit);
    auto& out = *ctx.scratch;
    out.resize(quads_.size() * 4);
    for (size_t i = 0; i < quads_.size(); ++i) {
        const Quad& q = quads_[i];
        std::uint32_t c = basePacked;
        // A colour from a tag replaces the label's own colour but still follows the tint, and it
        // takes its fade from the base alpha: 0.5 in the tag under a base of 0.5 draws at 0.25.
        if (q.hasColor)
            c = SpriteBatch::PackColor(
                {q.color.r * tint.r, q.color.g * tint.g, q.color.b * tint.b, q.color.a * base.a});
        SpriteBatch::Vertex* v = &out[i * 4];
        if (snap) {
            const Vector4 p = m * Vector4(q.min, 0, 1);
            const Vector2 lo(std::round(p.x), std::round(p.y));
            // Only the low corner is rounded. The size goes back to the bitmap's own pixels, so an
            // 18 pixel glyph at 10.4 covers 10 to 28.
            const Vector2 hi = lo + (q.max - q.min) * ctx.pixelsPerUnit;
            v[0] = {{lo.x, lo.y, 0}, {q.uv.x, q.uv.y}, c};
            v[1] = {{hi.x, lo.y, 0}, {q.uv.z, q.uv.y}, c};
            v[2] = {{hi.x, hi.y, 0}, {q.uv.z, q.uv.w}, c};
            v[3] = {{lo.x, hi.y, 0}, {q.uv.x, q.uv.w}, c};
        } else {
            // Same corner order as the snapped branch; each corner is transformed, so rotation and
            // scale carry over.
            const Vector2 corners[4] = {q.min, {q.max.x, q.min.y}, q.max, {q.min.x, q.max.y}};
            const Vector2 uvs[4] = {{q.uv.x, q.uv.y}, {q.uv.z, q.uv.y}, {q.uv.z, q.uv.w}, {q.uv.x, q.uv.w}};
            for (int k = 0; k < 4; ++k) {
                const Vector4 p = m * Vector4(corners[k], 0, 1);
                v[k] = {{p.x, p.y, 0}, uvs[k], c};
            }
        }
    }
    ctx.batch->DrawVertices(atlas, out);
}

}  // namespace kx

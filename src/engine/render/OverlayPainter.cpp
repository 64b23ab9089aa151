/*
 * Turns shapes and text into textured quads for the batch given to Begin, which is borrowed and
 * must stay alive while drawing goes on. Shapes are built from four-vertex quads that pass through
 * Emit, sampling either the disc mask or, for glows, the halo; both textures are made on first use
 * and kept. Text takes another path: Layout fills the shared layout_, Text chooses the shadow,
 * outline and fill passes, and TextPass gathers each pass's glyph quads in scratch_ and submits
 * them with the font's atlas. Before the first Begin, draws do nothing.
 */
#include "engine/render/OverlayPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/render/Texture.h"
#include "engine/ui/Font.h"
#include "engine/ui/GlyphAtlas.h"

namespace kx {
namespace {

constexpr int kMaskSize = 256;
// The disc of the mask leaves a texel of margin so bilinear filtering fades it to nothing.
constexpr float kMaskRadius = 0.5f * kMaskSize - 2.0f;
// The mask's disc has radius 126 inside a half-size of 128, so a quad must be 128/126 times larger
// than the disc it shows: radius 63 needs a half-size of 64.
constexpr float kMaskFill = 0.5f * kMaskSize / kMaskRadius;  // quad half-size per disc radius
constexpr float kTau = 6.2831853f;
// Flat shapes sample this one point of the mask instead of using a texture of their own, so they
// share a texture with discs and rounded boxes.
const Vector2 kSolidUv{0.5f, 0.5f};  // the mask's centre: fully covered

Color Lerp(Color a, Color b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

Color Faded(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

}  // namespace

// The flag is read from font_, not from the moved-from parameter, which relies on font_ being
// declared first. A given font marks the lookup as done; null leaves it to hasFont.
OverlayPainter::OverlayPainter(std::shared_ptr<Font> font) : font_(std::move(font)), fontResolved_(font_ != nullptr) {
    scratch_.reserve(64);
}

OverlayPainter::~OverlayPainter() = default;

// Turns x toward y for positive angles: (1, 0) at a quarter turn becomes (0, 1). Angle 0 skips the
// trigonometry.
Vector2 OverlayPainter::Rotate(Vector2 v, float angle) {
    if (angle == 0) return v;
    const float c = std::cos(angle), s = std::sin(angle);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

void OverlayPainter::Begin(SpriteBatch& batch) { batch_ = &batch; }

Texture* OverlayPainter::Mask() {
    if (!mask_) {
        std::vector<std::uint8_t> pixels(static_cast<size_t>(kMaskSize) * kMaskSize);
        const float c = 0.5f * kMaskSize;
        for (int y = 0; y < kMaskSize; ++y)
            for (int x = 0; x < kMaskSize; ++x) {
                // Distances are taken from texel centres, hence the added half.
                const float d = std::hypot(static_cast<float>(x) + 0.5f - c, static_cast<float>(y) + 0.5f - c);
                // Coverage falls over one texel across the rim: 1 at distance 125.5, 0.5 at 126
                // and 0 at 126.5.
                const float a = std::clamp(kMaskRadius - d + 0.5f, 0.0f, 1.0f);
                pixels[static_cast<size_t>(y) * kMaskSize + static_cast<size_t>(x)] =
                    static_cast<std::uint8_t>(std::lround(a * 255.0f));
            }
        mask_ = Texture::FromPixels(kMaskSize, kMaskSize, TextureFormat::Alpha8, pixels);
    }
    return mask_.get();
}

Texture* OverlayPainter::Halo() {
    if (!halo_) {
        constexpr int n = 64;
        std::vector<std::uint8_t> pixels(static_cast<size_t>(n) * n);
        const float c = 0.5f * n;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Dividing by 31 rather than 32 brings the falloff to zero one texel inside the
                // border, so the quad's edge never shows.
                const float d =
                    std::hypot(static_cast<float>(x) + 0.5f - c, static_cast<float>(y) + 0.5f - c) / (c - 1);
                const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
                // Squaring makes the falloff steeper near the centre and gentle at the rim:
                // halfway out, 0.5 becomes 0.25, stored as 64.
                pixels[static_cast<size_t>(y) * n + static_cast<size_t>(x)] =
                    static_cast<std::uint8_t>(std::lround(a * a * 255.0f));
            }
        halo_ = Texture::FromPixels(n, n, TextureFormat::Alpha8, pixels);
    }
    return halo_.get();
}

// `quad` must point to four vertices in order around the shape.
void OverlayPainter::Emit(Texture* texture, const SpriteBatch::Vertex* quad) {
    if (batch_ != nullptr) batch_->DrawVertices(texture, {quad, 4});
}

// The colours sit on the bottom and top vertex pairs, and interpolation across the quad makes the
// blend.
void OverlayPainter::Gradient(float x, float y, float w, float h, Color bottom, Color top) {
    const std::uint32_t b = SpriteBatch::PackColor(bottom), t = SpriteBatch::PackColor(top);
    const SpriteBatch::Vertex q[4] = {{{x, y, 0}, kSolidUv, b},
                                      {{x + w, y, 0}, kSolidUv, b},
                                      {{x + w, y + h, 0}, kSolidUv, t},
                                      {{x, y + h, 0}, kSolidUv, t}};
    Emit(Mask(), q);
}

void OverlayPainter::RoundedBox(Vector2 center, Vector2 size, float radius, float angle, Color bottom, Color top) {
    // Written as negated comparisons so that NaN sizes are rejected along with zero and negative
    // ones.
    if (!(size.x > 0) || !(size.y > 0)) return;
    // A 100 x 40 box asked for radius 30 gets 20, which makes its short ends half circles.
    const float r = std::clamp(radius, 0.0f, 0.5f * std::min(size.x, size.y));
    const Vector2 half = 0.5f * size;
    // A 3 x 3 grid: the corners take the quarters of the mask's disc, the edges its middle rows.
    const float xs[4] = {-half.x, -half.x + r, half.x - r, half.x};
    const float ys[4] = {-half.y, -half.y + r, half.y - r, half.y};
    // Both inner grid lines map to 0.5, so edge cells stretch the mask's centre line along the
    // side and the middle cell is solid, while corners keep their round shape.
    const float uv[4] = {0.0f, 0.5f, 0.5f, 1.0f};
    Texture* mask = Mask();
    for (int j = 0; j < 3; ++j) {
        // Empty bands are skipped. With radius 0 only the middle cell remains; with the radius at
        // half the height, the middle row has no height and drops out.
        if (ys[j + 1] <= ys[j]) continue;
        for (int i = 0; i < 3; ++i) {
            if (xs[i + 1] <= xs[i]) continue;
            SpriteBatch::Vertex q[4];
            const int cx[4] = {i, i + 1, i + 1, i};
            const int cy[4] = {j, j, j + 1, j + 1};
            for (int k = 0; k < 4; ++k) {
                const Vector2 p = center + Rotate({xs[cx[k]], ys[cy[k]]}, angle);
                // The blend is measured before rotation, so it turns with the box. For height 40
                // and radius 10, the grid lines get 0, 0.25, 0.75 and 1, keeping the gradient
                // continuous across cells.
                const float f = (ys[cy[k]] + half.y) / size.y;
                q[k] = {{p.x, p.y, 0}, {uv[cx[k]], uv[cy[k]]}, SpriteBatch::PackColor(Lerp(bottom, top, f))};
            }
            Emit(mask, q);
        }
    }
}

void OverlayPainter::Ellipse(Vector2 center, Vector2 radii, float angle, Color c) {
    if (!(radii.x > 0) || !(radii.y > 0)) return;
    // Enlarged by the mask's margin so that the visible rim, not the quad, lies at `radii`.
    const Vector2 h = radii * kMaskFill;
    const std::uint32_t p = SpriteBatch::PackColor(c);
    const Vector2 corners[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
    const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    SpriteBatch::Vertex q[4];
    for (int k = 0; k < 4; ++k) {
        const Vector2 v = center + Rotate(corners[k], angle);
        q[k] = {{v.x, v.y, 0}, uvs[k], p};
    }
    Emit(Mask(), q);
}

void OverlayPainter::Glow(Vector2 center, float radius, Color c) {
    if (!(radius > 0)) return;
    const std::uint32_t p = SpriteBatch::PackColor(c);
    const float x = center.x - radius, y = center.y - radius, s = 2 * radius;
    const SpriteBatch::Vertex q[4] = {
        {{x, y, 0}, {0, 0}, p}, {{x + s, y, 0}, {1, 0}, p}, {{x + s, y + s, 0}, {1, 1}, p}, {{x, y + s, 0}, {0, 1}, p}};
    Emit(Halo(), q);
}

// The third corner is repeated to fill the four-vertex quad; the half between the equal corners
// has no area, whichever diagonal splits it.
void OverlayPainter::Triangle(Vector2 a, Vector2 b, Vector2 c, Color color) {
    const std::uint32_t p = SpriteBatch::PackColor(color);
    const SpriteBatch::Vertex q[4] = {{{a.x, a.y, 0}, kSolidUv, p},
                                      {{b.x, b.y, 0}, kSolidUv, p},
                                      {{c.x, c.y, 0}, kSolidUv, p},
                                      {{c.x, c.y, 0}, kSolidUv, p}};
    Emit(Mask(), q);
}

// Each arm is a kite from the centre, cut into two triangles. The inner corners lie 36 degrees
// either side of a tip and tips are 72 apart, so neighbouring arms meet at a shared corner.
void OverlayPainter::Star(Vector2 center, float outer, float inner, float angle, Color c) {
    for (int i = 0; i < 5; ++i) {
        const float a0 = angle + kTau * 0.25f + kTau * static_cast<float>(i) / 5.0f;
        const Vector2 tip = center + outer * Vector2(std::cos(a0), std::sin(a0));
        const Vector2 left = center + inner * Vector2(std::cos(a0 + kTau / 10), std::sin(a0 + kTau / 10));
        const Vector2 right = center + inner * Vector2(std::cos(a0 - kTau / 10), std::sin(a0 - kTau / 10));
        Triangle(center, right, tip, c);
        Triangle(center, tip, left, c);
    }
}

void OverlayPainter::Arc(Vector2 center, float radius, float thickness, float start, float sweep, Color c) {
    // A sweep that is not finite must stop here, because converting it to an int below would be
    // undefined.
    if (!(thickness > 0) || sweep == 0 || !std::isfinite(sweep)) return;
    // The step count follows a density of 64 per full turn: a sweep of 1 radian gives 10.2,
    // rounded up to 11. Sweeps beyond a full turn stay at 64.
    const int segments = std::clamp(static_cast<int>(std::ceil(std::abs(sweep) / kTau * 64.0f)), 2, 64);
    const float r0 = radius - 0.5f * thickness, r1 = radius + 0.5f * thickness;
    const std::uint32_t p = SpriteBatch::PackColor(c);
    Texture* mask = Mask();
    for (int i = 0; i < segments; ++i) {
        const float a0 = start + sweep * static_cast<float>(i) / static_cast<float>(segments);
        // Computed from the index rather than by adding steps, so this end equals the next
        // segment's start exactly and no gap opens between them.
        const float a1 = start + sweep * static_cast<float>(i + 1) / static_cast<float>(segments);
        const Vector2 d0(std::cos(a0), std::sin(a0)), d1(std::cos(a1), std::sin(a1));
        const Vector2 v[4] = {center + r0 * d0, center + r1 * d0, center + r1 * d1, center + r0 * d1};
        SpriteBatch::Vertex q[4];
        for (int k = 0; k < 4; ++k) q[k] = {{v[k].x, v[k].y, 0}, kSolidUv, p};
        Emit(mask, q);
    }
}

bool OverlayPainter::hasFont() {
    if (!fontResolved_) {
        // Set before the lookup, so a missing default font is looked up once and not again on
        // every text draw.
        fontResolved_ = true;
        font_ = Font::Default();
    }
    return font_ != nullptr;
}

// Returns a pointer to the shared layout_, or null without a font. The next Layout call, including
// one from MeasureText, overwrites what it points to.
const TextLayout* OverlayPainter::Layout(std::string_view text, float size, bool bold, TextAnchor anchor) {
    if (!hasFont()) return nullptr;
    TextLayout::Settings s;
    // Whole sizes keep slightly varying requests on the same glyphs: 31.6 and 32.3 both become 32.
    // Sizes below 1 are raised to 1.
    s.fontSize = std::max(1.0f, std::round(size));
    s.bold = bold;
    // With a box of no width, the column of the anchor aligns every line about x = 0.
    const int col = static_cast<int>(anchor) % 3;
    // Relies on TextAnchor listing its values in rows of three, left to right. Only the column is
    // used here; Text applies the row.
    s.alignment = col == 0 ? TextAnchor::UpperLeft : col == 1 ? TextAnchor::UpperCenter : TextAnchor::UpperRight;
    s.wrap = false;
    s.richText = false;
    s.box = {0, 0};
    layout_.Build(text, font_.get(), s);
    return &layout_;
}

// Uses the same rounded size as Text, so the result matches what is drawn at scale 1. Without a
// font it is zero.
Vector2 OverlayPainter::MeasureText(std::string_view text, float size, bool bold) {
    const TextLayout* layout = Layout(text, size, bold, TextAnchor::UpperLeft);
    return layout ? Vector2(layout->width(), layout->height()) : Vector2(0);
}

// Draws the whole layout once in the given colours; `style` supplies only scale and angle. With
// `solid`, `top` colours every vertex and `bottom` is ignored.
void OverlayPainter::TextPass(const TextLayout& layout, Vector2 origin, Vector2 at, const TextStyle& style, Color top,
                              Color bottom, bool solid) {
    Font& font = *font_;
    // Only unturned, unscaled text can match bitmap texels to screen pixels, so other text is left
    // unsnapped and can move smoothly.
    const bool snap = style.angle == 0 && style.scale == 1;
    const auto lines = layout.lines();
    scratch_.clear();
    for (const TextLayout::Glyph& g : layout.glyphs()) {
        if (g.codepoint <= ' ') continue;
        const int px = std::clamp(static_cast<int>(std::lround(g.size)), 1, Font::kMaxPixelSize);
        const GlyphAtlas::Entry* e = font.Glyph(g.glyph, g.bold, px);
        if (e == nullptr || e->w == 0) continue;
        const Vector2 lo = g.origin + e->offset;
        const Vector2 hi = lo + Vector2(static_cast<float>(e->w), static_cast<float>(e->h));
        const Vector4 uv = font.atlas().UvRect(*e);
        const TextLayout::Line& line = lines[static_cast<size_t>(g.line)];
        // At least 1, so a line without height cannot cause a division by zero below.
        const float span = std::max(line.top - line.bottom, 1.0f);
        const Vector2 corners[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
        const Vector2 uvs[4] = {{uv.x, uv.y}, {uv.z, uv.y}, {uv.z, uv.w}, {uv.x, uv.w}};
        Vector2 snapShift(0);
        if (snap) {
            const Vector2 p = at + origin + lo;
            // One shift for all four corners keeps the glyph's size intact: a lower-left corner at
            // (100.3, 50.6) moves by (-0.3, 0.4) to (100, 51).
            snapShift = Vector2(std::round(p.x), std::round(p.y)) - p;
        }
        for (int k = 0; k < 4; ++k) {
            // The origin is added before scaling and turning, so both happen about `at`.
            const Vector2 local = (origin + corners[k]) * style.scale;
            const Vector2 p = at + Rotate(local, style.angle) + snapShift;
            // The fraction is taken within the glyph's own line, so every line shows the gradient
            // afresh: with a line from -10 to 10, a corner at 5 gets 0.75.
            const Color c = solid ? top : Lerp(bottom, top, (corners[k].y - line.bottom) / span);
            scratch_.push_back({{p.x, p.y, 0}, uvs[k], SpriteBatch::PackColor(c)});
        }
    }
    Texture* atlas = font.atlas().texture();
    // The pass goes out as one submission, after all its glyphs have been looked up.
    if (batch_ != nullptr && atlas != nullptr && !scratch_.empty()) batch_->DrawVertices(atlas, scratch_);
}

// Passes go back to front: shadow, outline, fill. Plain text costs one pass, an outline adds
// eight, and a shadow adds one or, with an outline, eight more.
void OverlayPainter::Text(std::string_view text, Vector2 at, const TextStyle& style) {
    if (style.alpha <= 0 || text.empty()) return;
    const TextLayout* layout = Layout(text, style.size, style.bold, style.anchor);
    if (layout == nullptr || layout->glyphs().empty()) return;
    // Lines are aligned about x = 0 and go down from y = 0; move the anchor's row to y = 0.
    const int row = static_cast<int>(style.anchor) / 3;
    // Upper anchors shift by nothing, middle ones by half the height and lower ones by all of it:
    // a box 40 high then spans 20 to -20 for a middle anchor.
    const Vector2 origin(0, 0.5f * static_cast<float>(row) * layout->height());

    // Brings the diagonal offsets to length 1, so the outline is equally wide in all eight
    // directions.
    constexpr float kDiag = 0.70710678f;
    static const Vector2 kRing[8] = {{1, 0},         {-1, 0},         {0, 1},          {0, -1},
                                     {kDiag, kDiag}, {-kDiag, kDiag}, {kDiag, -kDiag}, {-kDiag, -kDiag}};
    const bool outlined = style.outlineWidth > 0 && style.outline.a > 0;
    if (style.shadowOffset != Vector2(0) && style.shadow.a > 0) {
        const Color s = Faded(style.shadow, style.alpha);
        // The shadow repeats the outline's ring so that its silhouette is as thick as the outlined
        // text.
        if (outlined)
            for (const Vector2 d : kRing)
                TextPass(*layout, origin, at + style.shadowOffset + d * style.outlineWidth, style, s, s, true);
        else
            TextPass(*layout, origin, at + style.shadowOffset, style, s, s, true);
    }
    if (outlined) {
        const Color o = Faded(style.outline, style.alpha);
        // Offsets are added to `at`, outside scale and rotation, so the outline's width stays in
        // pixels when the text is scaled.
        for (const Vector2 d : kRing) TextPass(*layout, origin, at + d * style.outlineWidth, style, o, o, true);
    }
    TextPass(*layout, origin, at, style, Faded(style.top, style.alpha), Faded(style.bottom, style.alpha), false);
}

}  // namespace kx

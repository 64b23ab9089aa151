#pragma once
// Flat 2D shapes and text for screen overlays drawn straight into a SpriteBatch (the desktop
// advert, the ad network's debugger): rectangles with vertical gradients, rounded boxes at any
// angle, discs, soft glows, triangles, stars, arcs and outlined text in the UI font.
//
// Units: viewport pixels, (0, 0) at the bottom-left, y up (the overlay pass's projection);
// angles in radians, counter-clockwise. Colours are straight alpha. Edges of rounded boxes and
// discs are anti-aliased through a mask texture; triangles, stars and arcs are plain polygons.
//
// Text is laid out with TextLayout and rasterised by Font at the rounded pixel size asked for;
// `scale` stretches those bitmaps instead, so an animated scale makes no new glyphs. Draw at few
// distinct sizes: every size is a set of glyphs in the font's atlas.
// Nothing is allocated per draw once the scratch buffers have grown to the longest text.
// Masks are made on first draw; without a GL context the batch drops the quads.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/SpriteBatch.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/TextLayout.h"

namespace kx {

class Font;
class Texture;

class OverlayPainter {
public:
    struct TextStyle {
        float size = 32;  // pixels per em
        bool bold = true;
        TextAnchor anchor = TextAnchor::MiddleCenter;  // which point of the text box `at` is
        Color top{1, 1, 1, 1};                         // fill, blended from the top of a line...
        Color bottom{1, 1, 1, 1};                      // ...to its bottom
        Color outline{0, 0, 0, 0};                     // drawn when outlineWidth > 0
        float outlineWidth = 0;                        // pixels
        Vector2 shadowOffset{0, 0};                    // pixels; none when zero
        Color shadow{0, 0, 0, 0.35f};
        float scale = 1;  // about `at`
        float angle = 0;  // radians about `at`
        float alpha = 1;  // multiplies every colour
    };

    // `font` null: the default UI font.
    explicit OverlayPainter(std::shared_ptr<Font> font = nullptr);
    ~OverlayPainter();
    OverlayPainter(const OverlayPainter&) = delete;
    OverlayPainter& operator=(const OverlayPainter&) = delete;

    // Every draw until the next Begin goes into `batch` (already begun by the overlay pass).
    void Begin(SpriteBatch& batch);

    void Rect(float x, float y, float w, float h, Color c) { Gradient(x, y, w, h, c, c); }
    void Gradient(float x, float y, float w, float h, Color bottom, Color top);
    // A box of `size` centred on `center`, turned by `angle`, with corners of `radius` (clamped to
    // half the shorter side) and a vertical gradient in its own frame.
    void RoundedBox(Vector2 center, Vector2 size, float radius, float angle, Color bottom, Color top);
    void RoundedBox(Vector2 center, Vector2 size, float radius, float angle, Color c) {
        RoundedBox(center, size, radius, angle, c, c);
    }
    void Disc(Vector2 center, float radius, Color c) { Ellipse(center, {radius, radius}, 0, c); }
    void Ellipse(Vector2 center, Vector2 radii, float angle, Color c);
    // Fades from `c` at the centre to nothing at `radius`.
    void Glow(Vector2 center, float radius, Color c);
    void Triangle(Vector2 a, Vector2 b, Vector2 c, Color color);
    // Five points; `angle` 0 puts one point straight up.
    void Star(Vector2 center, float outerRadius, float innerRadius, float angle, Color c);
    // Part of a ring between radius - thickness / 2 and radius + thickness / 2, from `start`
    // sweeping `sweep` radians (negative: clockwise).
    void Arc(Vector2 center, float radius, float thickness, float start, float sweep, Color c);

    // Whether text can be drawn (the font was found).
    bool hasFont();
    // The width and height of the text box at `size` (no outline, no scale).
    Vector2 MeasureText(std::string_view text, float size, bool bold);
    void Text(std::string_view text, Vector2 at, const TextStyle& style);

    static Vector2 Rotate(Vector2 v, float angle);

private:
    Texture* Mask();
    Texture* Halo();
    void Emit(Texture* texture, const SpriteBatch::Vertex* quad);
    const TextLayout* Layout(std::string_view text, float size, bool bold, TextAnchor anchor);
    void TextPass(const TextLayout& layout, Vector2 origin, Vector2 at, const TextStyle& style, Color top, Color bottom,
                  bool solid);

    std::shared_ptr<Font> font_;
    bool fontResolved_ = false;
    SpriteBatch* batch_ = nullptr;
    std::shared_ptr<Texture> mask_;  // anti-aliased disc filling the texture
    std::shared_ptr<Texture> halo_;  // radial falloff
    TextLayout layout_;
    std::vector<SpriteBatch::Vertex> scratch_;
};

}  // namespace kx

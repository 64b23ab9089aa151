/*
 * Paints a share card straight into the CPU pixels of an RGBA32 texture: first the sky, rays,
 * glow, frame and title, then the gun's words over them. The back overwrites whatever the texture
 * held, while words are blended onto what is already there, so the back has to be painted before
 * the name. Text is copied glyph by glyph from the font atlas through a small canvas that clips at
 * the card's edges. Back keeps finished pixels by card size, so the slow per-pixel half need not
 * run again.
 */
#include "guns/SnapshotCard.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>

#include "engine/render/Texture.h"
#include "engine/ui/Font.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/TextLayout.h"

const kx::Color SnapshotCard::kSkyTop{0.78f, 0.72f, 1.0f, 1};
const kx::Color SnapshotCard::kSkyBottom{0.45f, 0.33f, 0.86f, 1};
const kx::Color SnapshotCard::kInk{0.22f, 0.12f, 0.45f, 1};

namespace {

constexpr float kPi = 3.14159265f;

// A view that does not own its pixels. `side` serves as row stride and as the limit for both x and
// y, so the buffer must hold `side` rows of `side` RGBA pixels.
struct Canvas {
    std::uint8_t* px;
    int side;
    void Blend(int x, int y, kx::Color c, float a) {
        if (x < 0 || y < 0 || x >= side || y >= side || a <= 0) return;
        std::uint8_t* p = px + (static_cast<std::size_t>(y) * side + x) * 4;
        a = std::min(a, 1.0f);
        const float src[3] = {c.r, c.g, c.b};
        for (int k = 0; k < 3; ++k)
            p[k] = static_cast<std::uint8_t>(std::lround(p[k] * (1 - a) + std::clamp(src[k], 0.0f, 1.0f) * 255 * a));
        p[3] = 255;
    }
};

// Distance from p to the outline of a box centred at c with half size h and corner radius r
// (negative inside).
float RoundedBoxDistance(kx::Vector2 p, kx::Vector2 c, kx::Vector2 h, float r) {
    // For a box at the origin with half size 10 and radius 2, the point (12, 0) gives q = (4, -8),
    // a length of 4, and so a distance of 2.
    const kx::Vector2 q = glm::abs(p - c) - h + kx::Vector2(r);
    return glm::length(glm::max(q, kx::Vector2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// One line of bold text centred on (cx, cy), `px` pixels per em, with an outline of `ring` pixels.
void Words(Canvas& cv, std::string_view text, float px, float cx, float cy, kx::Color fill, kx::Color ring,
           int ringWidth) {
    std::shared_ptr<kx::Font> font = kx::Font::Default();
    if (!font || text.empty()) return;
    kx::TextLayout layout;
    kx::TextLayout::Settings s;
    s.fontSize = std::round(px);
    s.bold = true;
    s.alignment = kx::TextAnchor::UpperCenter;
    s.wrap = false;
    s.richText = false;
    layout.Build(text, font.get(), s);
    if (layout.lines().empty()) return;
    const kx::TextLayout::Line& line = layout.lines()[0];
    // The layout centres the line about x = 0; this moves the middle of its height onto cy.
    const kx::Vector2 shift(cx, cy - 0.5f * (line.top + line.bottom));
    const int size = std::clamp(static_cast<int>(s.fontSize), 1, kx::Font::kMaxPixelSize);
    // Outline first (every offset of a disc), then the fill over it.
    for (int pass = 0; pass < 2; ++pass)
        for (const kx::TextLayout::Glyph& g : layout.glyphs()) {
            if (g.codepoint <= ' ') continue;
            const kx::GlyphAtlas::Entry* found = font->Glyph(g.glyph, true, size);
            if (found == nullptr || found->w == 0) continue;
            const kx::GlyphAtlas::Entry e = *found;
            const kx::Texture* atlas = font->atlas().texture();
            if (atlas == nullptr) continue;
            const auto bits = atlas->pixels();
            const int aw = atlas->width();
            const kx::Vector2 lo = shift + g.origin + e.offset;
            const int x0 = static_cast<int>(std::lround(lo.x)), y0 = static_cast<int>(std::lround(lo.y));
            const int r = pass == 0 ? ringWidth : 0;
            for (int j = 0; j < e.h; ++j)
                for (int i = 0; i < e.w; ++i) {
                    const float a = bits[static_cast<std::size_t>(e.y + j) * aw + e.x + i] / 255.0f;
                    if (a <= 0) continue;
                    if (pass == 1) {
                        cv.Blend(x0 + i, y0 + j, fill, a);
                        continue;
                    }
                    // Stamps the glyph's coverage at every offset of a disc; r = 1 gives five
                    // offsets. Overlapping stamps add up, so the ring grows denser than a single
                    // 0.8 stamp.
                    for (int dy = -r; dy <= r; ++dy)
                        for (int dx = -r; dx <= r; ++dx)
                            if (dx * dx + dy * dy <= r * r) cv.Blend(x0 + i + dx, y0 + j + dy, ring, a * 0.8f);
                }
        }
}

std::string Upper(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char is required: toupper is undefined for negative values, which bytes
    // above 127 become where char is signed.
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

void SnapshotCard::Paint(kx::Texture& card, std::string_view name, std::string_view finish) {
    PaintBack(card);
    PaintName(card, name, finish);
}

// Blends over the present pixels, so painting a second name needs the back restored first or both
// names show.
void SnapshotCard::PaintName(kx::Texture& card, std::string_view name, std::string_view finish) {
    const int n = std::min(card.width(), card.height());
    if (n <= 0 || card.format() != kx::TextureFormat::RGBA32) return;
    Canvas cv{card.pixels().data(), card.width()};
    const float side = static_cast<float>(n);
    // The outline scales with the card: 512 pixels give a ring of 4 for the name and 2 for the
    // finish, and small cards still get 1.
    const int ring = std::max(1, n / 128);
    Words(cv, Upper(name), 0.062f * side, 0.5f * side, kNameY * side, kx::Color(1.0f), kInk, ring);
    Words(cv, Upper(finish), 0.036f * side, 0.5f * side, kFinishY * side, kx::Color(1, 0.93f, 0.6f, 1), kInk,
          std::max(1, ring / 2));
    card.Apply();
}

void SnapshotCard::PaintBack(kx::Texture& card) {
    const int n = std::min(card.width(), card.height());
    if (n <= 0 || card.format() != kx::TextureFormat::RGBA32) return;
    Canvas cv{card.pixels().data(), card.width()};
    const float side = static_cast<float>(n);
    const kx::Vector2 centre(0.5f * side, 0.52f * side);
    constexpr int kRays = 14;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float t = (y + 0.5f) / side;
            kx::Color c = kSkyBottom + (kSkyTop - kSkyBottom) * t;
            const kx::Vector2 d = kx::Vector2(x + 0.5f, y + 0.5f) - centre;
            const float r = glm::length(d) / side;
            // Soft-edged wedges turning about the gun, fading out toward the corners.
            const float turns = (std::atan2(d.y, d.x) / (2 * kPi) + 1.0f) * kRays;
            // Within one wedge the ray is dark while the fraction lies within 0.125 of the middle,
            // full from 0.25 away, and ramps between the two.
            const float wedge = std::clamp(std::fabs(std::fmod(turns, 1.0f) - 0.5f) * 8.0f - 1.0f, 0.0f, 1.0f);
            const float rays = wedge * 0.16f * std::clamp(1.2f - r * 1.6f, 0.0f, 1.0f);
            const float glow = 0.45f * std::exp(-(r * r) / (0.09f));
            const float lift = std::min(rays + glow, 0.8f);
            c = c + (kx::Color(1.0f) - c) * lift;
            std::uint8_t* p = cv.px + (static_cast<std::size_t>(y) * cv.side + x) * 4;
            p[0] = static_cast<std::uint8_t>(std::lround(std::clamp(c.r, 0.0f, 1.0f) * 255));
            p[1] = static_cast<std::uint8_t>(std::lround(std::clamp(c.g, 0.0f, 1.0f) * 255));
            p[2] = static_cast<std::uint8_t>(std::lround(std::clamp(c.b, 0.0f, 1.0f) * 255));
            p[3] = 255;
        }
    // The frame: a white rounded outline, anti-aliased over one pixel.
    const float inset = kFrameInset * side, width = std::max(1.0f, kFrameWidth * side);
    // Half size of the frame's centre line. At 1000 pixels the inset is 30 and the width 12, so
    // this is 464 and the stroke's outer edge lies 30 from the side.
    const kx::Vector2 half(0.5f * side - inset - 0.5f * width);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float dist =
                std::fabs(RoundedBoxDistance({x + 0.5f, y + 0.5f}, {0.5f * side, 0.5f * side}, half, 0.06f * side));
            // Coverage for a width of 12: full up to 5.5 pixels from the centre line, half at 6,
            // none from 6.5.
            cv.Blend(x, y, kx::Color(1.0f), std::clamp(0.5f * width + 0.5f - dist, 0.0f, 1.0f));
        }
    const int ring = std::max(1, n / 128);
    Words(cv, kTitle, 0.11f * side, 0.5f * side, kTitleY * side, kx::Color(1.0f), kInk, ring);
    card.Apply();
}

std::shared_ptr<kx::Texture> SnapshotCard::Make(int side, std::string_view name, std::string_view finish) {
    auto card = std::make_shared<kx::Texture>(side, side, kx::TextureFormat::RGBA32, false);
    Paint(*card, name, finish);
    return card;
}

// The reference stays good for the rest of the process, since map nodes do not move and no entry
// is erased. The title is in the kept pixels only if the default font was available at the first
// call for that side.
const std::vector<std::uint8_t>& SnapshotCard::Back(int side) {
    static std::map<int, std::vector<std::uint8_t>> backs;
    auto [it, fresh] = backs.try_emplace(side);
    if (fresh) {
        kx::Texture card(side, side, kx::TextureFormat::RGBA32, false);
        PaintBack(card);
        it->second.assign(card.pixels().begin(), card.pixels().end());
    }
    return it->second;
}

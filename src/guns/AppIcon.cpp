#include "guns/AppIcon.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "guns/GunModels.h"
#include "guns/GunSkins.h"

namespace {

using kx::Color;

// The menu sky, lighter at the top as the menu's backdrop fades.
const Color kSkyTop{0.84f, 0.80f, 1.0f, 1.0f};
const Color kSkyBottom{0.73f, 0.66f, 1.0f, 1.0f};
constexpr float kCorner = 0.22f;  // corner radius, share of the side
constexpr float kPad = 0.10f;     // room round the gun, share of the side

// Coverage 0..1 of the rounded square at pixel centre (x, y) of a side `s`: a 1-pixel ramp on the edge.
float SquareCoverage(float x, float y, float s) {
    const float r = kCorner * s;
    const float dx = std::max(std::fabs(x - s * 0.5f) - (s * 0.5f - r), 0.0f);
    const float dy = std::max(std::fabs(y - s * 0.5f) - (s * 0.5f - r), 0.0f);
    const float outside = std::sqrt(dx * dx + dy * dy) - r;
    return std::clamp(0.5f - outside, 0.0f, 1.0f);
}

std::uint8_t Byte(float c) { return static_cast<std::uint8_t>(std::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f); }

std::string HexOf(const Color& c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", Byte(c.r), Byte(c.g), Byte(c.b));
    return text;
}

}  // namespace

const GunModel& AppIcon::Model() { return GunModels::All().front(); }
std::string_view AppIcon::Look() { return GunSkins::Looks().front(); }

std::vector<std::uint8_t> AppIcon::Pixels(int size) {
    const GunModel& model = Model();
    // The paint's dark outline grows two pixels past the pad: at least three keeps it off the edge.
    const int pad = std::max(3, static_cast<int>(std::lround(kPad * static_cast<float>(size))));
    const GunModels::Paint paint = GunModels::PaintFitted(model, size, size, pad);
    const auto gun = GunSkins::Icon(paint, model, *GunSkins::Texture(Look()));
    const std::span<const std::uint8_t> g = gun->texture()->pixels();

    std::vector<std::uint8_t> out(static_cast<std::size_t>(size) * size * 4);
    const float s = static_cast<float>(size);
    for (int y = 0; y < size; ++y) {
        const Color sky = glm::mix(kSkyBottom, kSkyTop, (static_cast<float>(y) + 0.5f) / s);
        for (int x = 0; x < size; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * size + x) * 4;
            const float a = static_cast<float>(g[i + 3]) / 255.0f;
            const Color ink(g[i] / 255.0f, g[i + 1] / 255.0f, g[i + 2] / 255.0f, 1.0f);
            const Color c = glm::mix(sky, ink, a);
            // The gun may overhang the corners' curve a little; it keeps its own pixels there.
            const float cover =
                std::max(SquareCoverage(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, s), a);
            out[i] = Byte(c.r), out[i + 1] = Byte(c.g), out[i + 2] = Byte(c.b), out[i + 3] = Byte(cover);
        }
    }
    return out;
}

std::string AppIcon::Svg() {
    const GunModel& model = Model();
    const std::string_view look = Look();
    const float s = static_cast<float>(kSvgSize);
    const kx::Vector2 span = glm::max(model.hi - model.lo, kx::Vector2(1e-3f));
    const float inner = s * (1.0f - 2.0f * kPad);
    const float scale = std::min(inner / span.x, inner / span.y);  // SVG units per model unit
    const kx::Vector2 centre = (model.lo + model.hi) * 0.5f;
    // Model y points up, SVG y down.
    const auto at = [&](kx::Vector2 q) {
        char text[40];
        std::snprintf(text, sizeof text, "%.1f,%.1f", s * 0.5f + (q.x - centre.x) * scale,
                      s * 0.5f - (q.y - centre.y) * scale);
        return std::string(text);
    };
    const auto shape = [&](const GunPart& p, const std::string& paintAttrs) {
        if (p.shape == GunPart::Shape::Disc) {
            const std::string c = at(p.center);
            const std::size_t comma = c.find(',');
            char r[16];
            std::snprintf(r, sizeof r, "%.1f", p.size.x * scale);
            return "<circle cx=\"" + c.substr(0, comma) + "\" cy=\"" + c.substr(comma + 1) + "\" r=\"" + r + "\" " +
                   paintAttrs + "/>\n";
        }
        std::string pts;
        for (const kx::Vector2 q : p.outline) pts += (pts.empty() ? "" : " ") + at(q);
        return "<polygon points=\"" + pts + "\" " + paintAttrs + "/>\n";
    };
    // Far parts first, as the side view paints them.
    std::vector<std::size_t> order(model.parts.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return model.parts[a].depth < model.parts[b].depth; });

    char head[512];
    std::snprintf(head, sizeof head,
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" viewBox=\"0 0 %d %d\">\n"
                  "<defs><linearGradient id=\"sky\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">"
                  "<stop offset=\"0\" stop-color=\"%s\"/><stop offset=\"1\" stop-color=\"%s\"/>"
                  "</linearGradient></defs>\n"
                  "<rect width=\"%d\" height=\"%d\" rx=\"%.1f\" fill=\"url(#sky)\"/>\n",
                  kSvgSize, kSvgSize, kSvgSize, kSvgSize, HexOf(kSkyTop).c_str(), HexOf(kSkyBottom).c_str(), kSvgSize,
                  kSvgSize, kCorner * s);
    std::string svg = head;
    // The dark ring round the whole shape first, then the parts over it.
    char ring[96];
    std::snprintf(ring, sizeof ring,
                  "fill=\"#1a1a24\" stroke=\"#1a1a24\" stroke-width=\"%.1f\" stroke-linejoin=\"round\"", s / 64.0f);
    svg += "<g>\n";
    for (const std::size_t k : order) svg += shape(model.parts[k], ring);
    svg += "</g>\n<g>\n";
    const Color trimTint = GunSkins::TrimTint(look);
    for (const std::size_t k : order) {
        const GunPart& p = model.parts[k];
        kx::Vector2 mid = p.center;
        if (p.shape == GunPart::Shape::Outline && !p.outline.empty()) {
            mid = std::accumulate(p.outline.begin(), p.outline.end(), kx::Vector2(0.0f)) /
                  static_cast<float>(p.outline.size());
        }
        const kx::Vector2 t = glm::clamp((mid - model.lo) / span, 0.0f, 1.0f);
        const Color c = p.color * (p.trim ? trimTint : GunSkins::Pattern(look, t.x, t.y));
        svg += shape(p, "fill=\"" + HexOf(c) + "\"");
    }
    svg += "</g>\n</svg>\n";
    return svg;
}

/*
 * Paints gun skins from code and draws their button icons. Pattern turns a look name and a body
 * position into a colour, Texture bakes that and the trim tint into one cached texture per look,
 * and PaintIcon reads such a texture back through the masks of a side view. Randomness comes from
 * an integer hash of position and seed, so a look is the same on each run.
 */
#include "guns/GunSkins.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace {

using kx::Color;

// Unsigned arithmetic wraps by definition, so negative coordinates and large products are well
// defined here. The low 16 bits divided by 65535 give a value from 0 to 1, both ends included.
float Hash(int x, int y, int seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xffffu) / 65535.0f;
}

// Smooth value noise, about one feature per `cell` of (u, v) scaled to texels.
float Noise(float x, float y, int seed) {
    // Floor, not a plain cast, puts -0.5 in cell -1, so fx and fy stay within 0..1 on both sides
    // of zero.
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(ix), fy = y - static_cast<float>(iy);
    // This curve is flat at both ends, which hides creases where neighbouring cells meet.
    fx = fx * fx * (3 - 2 * fx), fy = fy * fy * (3 - 2 * fy);
    const float a = Hash(ix, iy, seed), b = Hash(ix + 1, iy, seed), c = Hash(ix, iy + 1, seed),
                d = Hash(ix + 1, iy + 1, seed);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// The two weights sum to 1, so the result keeps the 0..1 range that the thresholds in Pattern are
// set against. The finer layer has its own seed so that it does not repeat the coarse one.
float Fbm(float x, float y, int seed) {
    return 0.65f * Noise(x, y, seed) + 0.35f * Noise(2.1f * x, 2.1f * y, seed + 7);
}

Color Rgb(float r, float g, float b) { return {r, g, b, 1}; }
Color Mix(Color a, Color b, float t) { return a + (b - a) * t; }
Color Shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, 1}; }

// A solid finish with a soft top light and a little grain.
Color Finish(Color base, float u, float v, int seed) {
    // 96 by 64 matches the body area, so each texel draws its own grain, at most 0.015 up or down.
    const float grain = (Hash(static_cast<int>(u * 96), static_cast<int>(v * 64), seed) - 0.5f) * 0.03f;
    return Shade(base, 0.94f + 0.10f * v + grain);
}

const std::vector<std::string_view> kLooks = {"slate",  "black",  "olive", "sand",  "ivory",   "steel", "chrome",
                                              "camo",   "desert", "urban", "tiger", "stripes", "candy", "ice",
                                              "carbon", "gold",   "glow",  "lava",  "walnut"};

}  // namespace

const std::vector<std::string_view>& GunSkins::Looks() { return kLooks; }

bool GunSkins::Known(std::string_view look) { return std::find(kLooks.begin(), kLooks.end(), look) != kLooks.end(); }

Color GunSkins::Pattern(std::string_view look, float u, float v) {
    // (x, y) in texels of the body area, so feature sizes read the same on every gun.
    const float x = u * kBodyColumns, y = v * kHeight;
    if (look == "slate") return Finish(Rgb(0.45f, 0.51f, 0.62f), u, v, 1);
    if (look == "black") return Finish(Rgb(0.30f, 0.31f, 0.35f), u, v, 2);
    if (look == "olive") return Finish(Rgb(0.47f, 0.52f, 0.31f), u, v, 3);
    if (look == "sand") return Finish(Rgb(0.82f, 0.70f, 0.50f), u, v, 4);
    if (look == "ivory") return Finish(Rgb(0.94f, 0.92f, 0.86f), u, v, 5);
    if (look == "steel") {
        // Noise is stretched about 12 texels along the gun and under one texel across it, which
        // reads as brushing.
        const float streak = Noise(x * 0.08f, y * 1.3f, 11) - 0.5f;
        return Shade(Rgb(0.70f, 0.73f, 0.78f), 0.95f + 0.08f * v + 0.10f * streak);
    }
    if (look == "chrome") {
        // Bright with a dark reflected horizon below the middle and a hot line above it.
        const float k = v < 0.42f ? 0.62f + 0.5f * v : v < 0.55f ? 0.98f : 0.80f + 0.2f * v;
        return Shade(Rgb(0.88f, 0.90f, 0.95f), std::min(k, 1.12f));
    }
    if (look == "camo" || look == "desert") {
        const bool wood = look == "camo";
        const std::array<Color, 4> c = wood ? std::array<Color, 4>{Rgb(0.70f, 0.66f, 0.48f), Rgb(0.44f, 0.52f, 0.29f),
                                                                   Rgb(0.52f, 0.40f, 0.26f), Rgb(0.24f, 0.26f, 0.20f)}
                                            : std::array<Color, 4>{Rgb(0.88f, 0.78f, 0.58f), Rgb(0.74f, 0.60f, 0.41f),
                                                                   Rgb(0.60f, 0.46f, 0.31f), Rgb(0.80f, 0.70f, 0.52f)};
        // Two separately seeded fields: b lays the last colour over everything, and a splits what
        // is left into three. With b = 0.7 the result is c[3] whatever a is; with b = 0.5 and a =
        // 0.5 it is c[1].
        const float a = Fbm(x / 14.0f, y / 10.0f, wood ? 21 : 23), b = Fbm(x / 9.0f, y / 7.0f, wood ? 22 : 24);
        if (b > 0.66f) return c[3];
        if (a > 0.58f) return c[2];
        if (a > 0.40f) return c[1];
        return c[0];
    }
    if (look == "urban") {
        // Truncating to 5-texel blocks gives a whole block one value. The noise spans about three
        // blocks and clusters the shades, while the hash breaks the clusters up.
        const int bx = static_cast<int>(x / 5), by = static_cast<int>(y / 5);
        const float h =
            0.6f * Noise(static_cast<float>(bx) / 3.0f, static_cast<float>(by) / 3.0f, 31) + 0.4f * Hash(bx, by, 32);
        if (h > 0.62f) return Rgb(0.34f, 0.35f, 0.40f);
        if (h > 0.44f) return Rgb(0.54f, 0.56f, 0.61f);
        return Rgb(0.78f, 0.79f, 0.82f);
    }
    if (look == "tiger") {
        // A stripe repeats about every 19 texels along x. The noise shifts the phase by up to 9
        // radians, more than a full cycle, so the stripes bend and fork.
        const float w = std::sin((x * 0.33f + 3.0f * Noise(x / 12.0f, y / 12.0f, 41) * 3.0f + y * 0.08f));
        return w > 0.55f ? Rgb(0.16f, 0.14f, 0.13f) : Shade(Rgb(1.0f, 0.60f, 0.16f), 0.92f + 0.1f * v);
    }
    if (look == "stripes") {
        // Racing red with two white stripes along the gun.
        const bool white = (v > 0.58f && v < 0.66f) || (v > 0.70f && v < 0.78f);
        return white ? Rgb(0.97f, 0.96f, 0.94f) : Finish(Rgb(0.86f, 0.20f, 0.22f), u, v, 6);
    }
    if (look == "candy") {
        // x + y is constant along a diagonal, so the bands slant, each 9 texels wide when measured
        // along x.
        const bool band = static_cast<int>(std::floor((x + y) / 9.0f)) % 2 == 0;
        return band ? Rgb(1.0f, 0.56f, 0.76f) : Rgb(1.0f, 0.94f, 0.97f);
    }
    if (look == "ice") {
        // Noise near its middle value traces thin winding contours, and the distance from 0.5
        // serves as the distance from such a line. Lava and walnut use the same trick.
        const float crack = std::fabs(Noise(x / 8.0f, y / 8.0f, 51) - 0.5f);
        const Color base = Mix(Rgb(0.62f, 0.84f, 1.0f), Rgb(0.86f, 0.95f, 1.0f), v);
        return crack < 0.05f ? Rgb(1.0f, 1.0f, 1.0f) : base;
    }
    if (look == "carbon") {
        const int cx = static_cast<int>(x / 3), cy = static_cast<int>(y / 3);
        // Halving cy shifts the checks by one cell every second row of cells, which gives a
        // stepped diagonal weave and not a plain chessboard.
        const bool warp = ((cx + cy / 2) & 1) == 0;
        return warp ? Rgb(0.20f, 0.21f, 0.24f) : Rgb(0.34f, 0.35f, 0.40f);
    }
    if (look == "gold") {
        // A bell curve centred at v = 0.68: full there, about 0.37 of that at 0.58 and 0.78.
        const float sheen = std::exp(-std::pow((v - 0.68f) / 0.10f, 2.0f));
        return Mix(Shade(Rgb(1.0f, 0.78f, 0.28f), 0.88f + 0.1f * v), Rgb(1.0f, 0.96f, 0.70f), 0.6f * sheen);
    }
    if (look == "glow") {
        // A dark shell with neon circuit lines.
        const float gx = std::fmod(x + 3.0f * Noise(y / 10.0f, 0, 61), 16.0f), gy = std::fmod(y, 12.0f);
        // Tested before gx, so the horizontal line wins where two lines cross.
        if (gy < 1.6f) return Rgb(0.35f, 1.0f, 0.95f);
        if (gx < 1.6f) return Rgb(1.0f, 0.35f, 0.95f);
        return Mix(Rgb(0.16f, 0.12f, 0.30f), Rgb(0.26f, 0.18f, 0.45f), v);
    }
    if (look == "walnut") {
        // Grain running along the gun, with a few darker figure lines.
        const float grain = Noise(x / 24.0f, y / 2.5f, 81);
        const Color wood = Mix(Rgb(0.62f, 0.37f, 0.20f), Rgb(0.80f, 0.52f, 0.30f), grain);
        return std::fabs(grain - 0.5f) < 0.03f ? Shade(wood, 0.75f) : wood;
    }
    if (look == "lava") {
        const float ridge = std::fabs(Fbm(x / 12.0f, y / 9.0f, 71) - 0.5f);
        if (ridge < 0.035f) return Rgb(1.0f, 0.86f, 0.35f);
        // The narrower band is tested first, so this leaves an orange rim on both sides of the
        // bright core.
        if (ridge < 0.08f) return Rgb(1.0f, 0.45f, 0.10f);
        return Rgb(0.22f, 0.18f, 0.17f);
    }
    // The first look has its own branch above, so this call goes one level deep and ends.
    return Pattern(kLooks.front(), u, v);
}

Color GunSkins::TrimTint(std::string_view look) {
    if (look == "gold") return Rgb(1.0f, 0.86f, 0.55f);
    if (look == "glow") return Rgb(0.75f, 1.0f, 1.0f);
    if (look == "lava") return Rgb(1.0f, 0.78f, 0.62f);
    if (look == "ice") return Rgb(0.85f, 0.93f, 1.0f);
    return Rgb(1.0f, 1.0f, 1.0f);
}

std::shared_ptr<kx::Texture> GunSkins::Texture(std::string_view look) {
    static std::map<std::string, std::shared_ptr<kx::Texture>, std::less<>> cache;
    // The name is replaced before the lookup, so all unknown names share the first look's entry
    // and add none of their own.
    if (!Known(look)) look = kLooks.front();
    if (const auto it = cache.find(look); it != cache.end()) return it->second;
    // Painted when first drawn or read: a headless run draws one skin at most, and none of it.
    auto tex = kx::Texture::Painted(kWidth, kHeight, [look = std::string(look)](kx::Texture& t) {
        const auto byte = [](float c) { return static_cast<std::uint8_t>(std::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f); };
        std::span<std::uint8_t> px = t.pixels();
        // Here look is the lambda's own string, since painting can happen after the caller's view
        // has gone.
        const Color trim = TrimTint(look);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                // Sampling at texel centres gives u from 0.5/96 to 95.5/96, so Pattern is not
                // asked for either edge.
                const Color c = x < kBodyColumns ? Pattern(look, (static_cast<float>(x) + 0.5f) / kBodyColumns,
                                                           (static_cast<float>(y) + 0.5f) / kHeight)
                                                 : trim;
                std::uint8_t* p = &px[(static_cast<std::size_t>(y) * kWidth + x) * 4];
                p[0] = byte(c.r), p[1] = byte(c.g), p[2] = byte(c.b), p[3] = 255;
            }
        }
    });
    tex->SetWrapMode(kx::WrapMode::Clamp);
    cache.emplace(std::string(look), tex);
    return tex;
}

std::shared_ptr<kx::Sprite> GunSkins::Icon(const GunModels::Paint& paint, const GunModel& model,
                                           const kx::Texture& skin) {
    auto tex = std::make_shared<kx::Texture>(paint.width, paint.height);
    PaintIcon(paint, model, skin, *tex);
    // PaintIcon writes pixels without applying them, so a caller that uses it directly has to do
    // this step itself.
    tex->Apply();
    return kx::Sprite::Create(tex, 100);
}

void GunSkins::PaintIcon(const GunModels::Paint& paint, const GunModel& model, const kx::Texture& skin,
                         kx::Texture& tex) {
    const int w = paint.width, h = paint.height;
    // The masks and the output share the index i below, so the sizes must match, and each pixel
    // takes four bytes.
    if (tex.width() != w || tex.height() != h || tex.format() != kx::TextureFormat::RGBA32) return;
    std::span<std::uint8_t> out = tex.pixels();
    std::span<const std::uint8_t> src = skin.pixels();
    const auto texel = [&](int x, int y) {
        x = std::clamp(x, 0, skin.width() - 1), y = std::clamp(y, 0, skin.height() - 1);
        const std::uint8_t* p = &src[(static_cast<std::size_t>(y) * skin.width() + x) * 4];
        return Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1);
    };
    // With a 128 x 64 skin this reads texel (112, 32), well inside the flat trim columns that
    // start at 96.
    const Color trim = texel(static_cast<int>(kTrimUV.x * skin.width()), static_cast<int>(kTrimUV.y * skin.height()));
    // The floor keeps the division below finite for a model with no width or height.
    const kx::Vector2 span = glm::max(model.hi - model.lo, kx::Vector2(1e-3f));
    const Color line{0.10f, 0.10f, 0.14f, 1};
    const auto byte = [](float c) { return static_cast<std::uint8_t>(std::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f); };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * w + x;
            if (paint.outline[i] <= 0) continue;  // the texture starts transparent
            const float c = paint.coverage[i];
            Color col = line;
            float alpha = paint.outline[i];
            if (c > 0) {
                // The pixel centre is taken into model units, then into 0..1 of the model's
                // bounding box.
                const kx::Vector2 q =
                    paint.origin +
                    kx::Vector2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) * paint.unitsPerPixel;
                const kx::Vector2 t = glm::clamp((q - model.lo) / span, 0.0f, 1.0f);
                // At t.x = 1 this gives column 94 of 128, so the body never picks up the trim
                // columns.
                const Color body =
                    texel(static_cast<int>(t.x * kBodyU * skin.width()), static_cast<int>(t.y * skin.height()));
                // With body 0.3, trim 0.1 and coverage 0.4, dividing by the coverage leaves a
                // 75/25 mix at full brightness.
                Color fill = paint.body[i] * body + paint.trim[i] * trim;
                fill = fill * (1.0f / c);  // the summed samples are shares of the pixel
                if (paint.edge[i]) fill = fill * 0.7f;
                // A partly covered pixel fades into the outline colour and stays opaque; only
                // pixels of pure outline are translucent.
                col = Mix(line, fill, c);
                alpha = 1;
            }
            std::uint8_t* p = &out[i * 4];
            p[0] = byte(col.r), p[1] = byte(col.g), p[2] = byte(col.b), p[3] = byte(alpha);
        }
    }
}

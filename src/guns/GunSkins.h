#pragma once
// The skin textures and icons. A skin texture is kWidth x kHeight: the left part (u below kBodyU)
// is the pattern the gun's body parts wear, laid planar over the side view; the right part is one
// flat tint for the trim parts (wood, brass, lights), usually white so they keep their own colour.
// The toon shader multiplies the texture by the vertex colour, so patterns stay light enough for
// the darker body shades (frames, barrels) to read.
// Looks: slate, black, olive, sand, ivory, steel, chrome, camo, desert, urban, tiger, stripes,
// candy, ice, carbon, gold, glow, lava, walnut.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "guns/GunModels.h"

namespace kx {
class Sprite;
class Texture;
}  // namespace kx

class GunSkins {
public:
    static constexpr int kWidth = 128;
    static constexpr int kHeight = 64;
    static constexpr int kBodyColumns = 96;
    static constexpr float kBodyU = 0.74f;               // body UVs run 0..kBodyU
    static constexpr kx::Vector2 kTrimUV{0.875f, 0.5f};  // every trim vertex samples here
    static constexpr int kIconSize = 128;

    static const std::vector<std::string_view>& Looks();
    static bool Known(std::string_view look);

    // The texture of a look, made once and shared by every gun that wears it (an unknown look
    // gives the first one).
    static std::shared_ptr<kx::Texture> Texture(std::string_view look);
    // The body pattern at (u, v) in 0..1 of the body area, and the trim tint.
    static kx::Color Pattern(std::string_view look, float u, float v);
    static kx::Color TrimTint(std::string_view look);

    // The skin button icon: the side view painted with the look, with a dark outline.
    static std::shared_ptr<kx::Sprite> Icon(const GunModels::Paint& paint, const GunModel& model,
                                            const kx::Texture& skin);
    // Icon's picture into `out`, an RGBA32 texture as large as the paint that starts transparent
    // (any other is left alone).
    static void PaintIcon(const GunModels::Paint& paint, const GunModel& model, const kx::Texture& skin,
                          kx::Texture& out);
};

/*
 * Draws small sprites pixel by pixel from signed distances: a distance function says how far a
 * pixel centre is from a shape's outline, and the coverage function turns that into soft-edged
 * alpha. The two public warning getters each keep their sprite in a static, so drawing happens on
 * the first request.
 */
#include "app/scenes/SpriteArt.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace kestrix {

using kx::Color;

// Half a pixel inside (-0.5) gives 1, on the outline gives 0.5, half a pixel outside gives 0.
float SpriteArt::Coverage(float signedDistance) { return std::clamp(0.5f - signedDistance, 0.0f, 1.0f); }

float SpriteArt::RoundedDistance(float px, float py, float w, float h, float r) {
    // abs folds the four corners into one. q is measured from the rectangle shrunk by r, so r must
    // not exceed half the shorter side.
    const float qx = std::abs(px - w * 0.5f) - (w * 0.5f - r);
    const float qy = std::abs(py - h * 0.5f) - (h * 0.5f - r);
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

std::shared_ptr<kx::Sprite> SpriteArt::WarningMarker() {
    static const std::shared_ptr<kx::Sprite> sprite = MakeWarningMarker();
    return sprite;
}

std::shared_ptr<kx::Sprite> SpriteArt::WarningEdge() {
    static const std::shared_ptr<kx::Sprite> sprite = MakeWarningEdge();
    return sprite;
}

std::shared_ptr<kx::Sprite> SpriteArt::MakeWarningMarker() {
    constexpr int s = 128;
    auto tex = std::make_shared<kx::Texture>(s, s);
    const Color ink{0x23 / 255.0f, 0x23 / 255.0f, 0x4F / 255.0f, 1.0f};
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x) {
            const float px = static_cast<float>(x) + 0.5f - s * 0.5f, py = static_cast<float>(y) + 0.5f - s * 0.5f;
            const float disc = Coverage(std::hypot(px, py) - 60);
            const float bar = Coverage(RoundedDistance(px + 8, py - 2, 16, 52, 8));  // centred at (0, 12)
            const float dot = Coverage(std::hypot(px, py + 30) - 9);
            // max joins bar and dot without adding their coverages, so the mix factor stays within
            // 0 to 1.
            const Color c = glm::mix(Color(1, 1, 1, 1), ink, std::max(bar, dot));
            tex->SetPixel(x, y, {c.r, c.g, c.b, disc});
        }
    tex->Apply();
    return kx::Sprite::Create(tex, 200);
}

std::shared_ptr<kx::Sprite> SpriteArt::MakeWarningEdge() {
    constexpr int w = 4, h = 32;
    auto tex = std::make_shared<kx::Texture>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Row 31 gives t = 0.984 and alpha 0.97; row 15 gives 0.484 and 0.23. Squaring makes
            // the fade drop quickly below the top edge.
            const float t = (static_cast<float>(y) + 0.5f) / h;
            tex->SetPixel(x, y, {1, 1, 1, t * t});
        }
    tex->Apply();
    return std::make_shared<kx::Sprite>(tex, kx::Vector4(0, 0, w, h), kx::Vector2(0.5f, 1.0f), 100.0f);
}

}  // namespace kestrix

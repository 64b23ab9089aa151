#pragma once
// Draws a sprite as a quad in its object's xy plane (facing -z), tinted by `color` (straight
// alpha), in the transparent pass sorted back to front. Without a sprite it draws a 1x1 unit quad
// of the colour. A null material uses the built-in sprite material.
#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace kx {

class SpriteRenderer final : public Cloneable<SpriteRenderer, Renderer> {
public:
    SpriteRenderer() : Cloneable(RendererKind::Sprite) {}
    explicit SpriteRenderer(std::shared_ptr<Sprite> sprite)
        : Cloneable(RendererKind::Sprite), sprite(std::move(sprite)) {}

    std::shared_ptr<Sprite> sprite;
    Color color{1, 1, 1, 1};
    std::shared_ptr<Material> material;
    bool flipX = false;
    bool flipY = false;

    // The four corners in world space (bottom-left, bottom-right, top-right, top-left).
    void WorldCorners(Vector3 out[4]) const;
};

}  // namespace kx

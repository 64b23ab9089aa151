#pragma once
// A rectangle of a texture with a pivot and a pixel density: what sprite renderers and UI images
// show. Rect in texture pixels with y from the bottom (texture convention).
#include <memory>

#include "engine/core/Math.h"

namespace kx {

class Texture;

class Sprite {
public:
    // `rect` = (x, y, width, height) in pixels; clipped to the texture. `pivot` in 0..1 of the
    // rect ((0.5, 0.5) the centre). `pixelsPerUnit` pixels make one world unit (values <= 0 read 100).
    Sprite(std::shared_ptr<Texture> texture, Vector4 rect, Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100);
    // The whole texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, float pixelsPerUnit = 100);

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    Vector4 rect() const { return rect_; }
    Vector2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    // Size in pixels (the native size of a UI image) and in world units.
    Vector2 size() const { return {rect_.z, rect_.w}; }
    Vector2 worldSize() const { return size() / pixelsPerUnit_; }
    // (u0, v0, u1, v1): bottom-left and top-right texture coordinates.
    Vector4 uvRect() const;

private:
    std::shared_ptr<Texture> texture_;
    Vector4 rect_;
    Vector2 pivot_;
    float pixelsPerUnit_;
};

}  // namespace kx

/*
 * Describes a part of a texture in pixels and converts it to texture coordinates. The constructor
 * fits the rectangle inside the texture, so uvRect only has to divide by the texture's size.
 */
#include "engine/render/Sprite.h"

#include <algorithm>

#include "engine/render/Texture.h"

namespace kx {

Sprite::Sprite(std::shared_ptr<Texture> texture, Vector4 rect, Vector2 pivot, float pixelsPerUnit)
    : texture_(std::move(texture)),
      rect_(rect),
      pivot_(pivot),
      pixelsPerUnit_(pixelsPerUnit > 0 ? pixelsPerUnit : 100) {
    if (texture_) {
        const float w = static_cast<float>(texture_->width()), h = static_cast<float>(texture_->height());
        rect_.x = std::clamp(rect_.x, 0.0f, w);
        rect_.y = std::clamp(rect_.y, 0.0f, h);
        // Clamped after x, because the room left depends on it: in a 64-pixel-wide texture, x = 48
        // with width 32 keeps a width of 16.
        rect_.z = std::clamp(rect_.z, 0.0f, w - rect_.x);
        rect_.w = std::clamp(rect_.w, 0.0f, h - rect_.y);
    } else {
        // With no texture there is no upper limit; only negative values are raised to 0.
        rect_ = glm::max(rect_, Vector4(0));
    }
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, float pixelsPerUnit) {
    const Vector4 rect = texture ? Vector4(0, 0, texture->width(), texture->height()) : Vector4(0, 0, 1, 1);
    return std::make_shared<Sprite>(std::move(texture), rect, Vector2(0.5f), pixelsPerUnit);
}

Vector4 Sprite::uvRect() const {
    if (!texture_) return {0, 0, 1, 1};
    const float w = static_cast<float>(texture_->width()), h = static_cast<float>(texture_->height());
    // For a 64-pixel-wide texture, x = 16 and width 32 give u from 0.25 to 0.75.
    return {rect_.x / w, rect_.y / h, (rect_.x + rect_.z) / w, (rect_.y + rect_.w) / h};
}

}  // namespace kx

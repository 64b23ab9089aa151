/*
 * Places a sprite's local rectangle around its pivot and carries the corners into world space.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Transform.h"

namespace kx {

void SpriteRenderer::WorldCorners(Vector3 out[4]) const {
    const Vector2 size = sprite ? sprite->worldSize() : Vector2(1);
    const Vector2 pivot = sprite ? sprite->pivot() : Vector2(0.5f);
    // The pivot lands on the local origin: size 2x4 with pivot (0.5, 0) gives lo (-1, 0), hi (1,
    // 4).
    const Vector2 lo = -pivot * size, hi = lo + size;
    const Matrix4 m = transform().localToWorldMatrix();
    out[0] = Vector3(m * Vector4(lo.x, lo.y, 0, 1));
    out[1] = Vector3(m * Vector4(hi.x, lo.y, 0, 1));
    out[2] = Vector3(m * Vector4(hi.x, hi.y, 0, 1));
    out[3] = Vector3(m * Vector4(lo.x, hi.y, 0, 1));
}

}  // namespace kx

/*
 * Intersects the projector's forward ray with the plane, then builds a rectangle around the hit
 * point from the up axis flattened into the plane; any degenerate case returns false before the
 * corners are written.
 */
#include "engine/render/Projector.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace kx {

bool Projector::ComputeQuad(Vector3 out[4]) const {
    if (glm::length(planeNormal) < 1e-6f) return false;
    const Vector3 n = glm::normalize(planeNormal);
    const Vector3 origin = transform().position();
    const Vector3 forward = transform().forward();
    const float denom = glm::dot(forward, n);
    if (std::abs(denom) < 1e-5f) return false;
    // Ray parameter of the hit: from the origin looking along +z at planePoint (0, 0, 5) with
    // normal (0, 0, -1), -5 / -1 gives 5.
    const float t = glm::dot(planePoint - origin, n) / denom;
    if (t < 0 || t > farClipPlane) return false;
    const Vector3 centre = origin + forward * t + n * 0.002f;
    Vector3 up = transform().up();
    up -= n * glm::dot(up, n);
    if (glm::length(up) < 1e-5f) {
        up = transform().right();
        up -= n * glm::dot(up, n);
        if (glm::length(up) < 1e-5f) return false;
        up = glm::cross(glm::normalize(up), n);  // right turned a quarter about the normal
    }
    up = glm::normalize(up);
    // Left-handed: with the normal toward the viewer, right = normal x up.
    const Vector3 right = glm::normalize(glm::cross(n, up));
    // Half extents: size 1 with aspect 2 gives a decal 4 wide and 2 high.
    const Vector3 h = up * orthographicSize, w = right * (orthographicSize * aspectRatio);
    out[0] = centre - w - h;
    out[1] = centre + w - h;
    out[2] = centre + w + h;
    out[3] = centre - w + h;
    return true;
}

}  // namespace kx

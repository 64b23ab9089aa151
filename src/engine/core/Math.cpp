#include "engine/core/Math.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace kx {

namespace {

// A turn about one axis. Most spinners turn about a single axis, so two of the three angles are
// +0; their turn is exactly (1, +0, +0, +0) (cos 0 = 1, sin 0 = +0), which skips the trigonometry
// without changing a bit. -0 is not skipped: its sine is -0, and the sign carries into the product.
Quaternion Turn(float degrees, Vector3 axis) {
    if (std::bit_cast<std::uint32_t>(degrees) == 0u) return Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
    return glm::angleAxis(degrees * Deg2Rad, axis);
}

}  // namespace

Quaternion EulerToQuaternion(Vector3 e) {
    const Quaternion qx = Turn(e.x, Vector3(1, 0, 0));
    const Quaternion qy = Turn(e.y, Vector3(0, 1, 0));
    const Quaternion qz = Turn(e.z, Vector3(0, 0, 1));
    return qy * qx * qz;
}

float WrapAngle360(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a < 0) a += 360.0f;
    // fmod of a tiny negative value can round up to exactly 360
    return a >= 360.0f ? 0.0f : a;
}

Vector3 QuaternionToEuler(Quaternion q) {
    // R = Ry * Rx * Rz; glm matrices are column-major, so R(row, col) = m[col][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    const float r12 = m[2][1];
    const float sx = std::clamp(-r12, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: z and y turn about the same axis; keep it in y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {WrapAngle360(x * Rad2Deg), WrapAngle360(y * Rad2Deg), WrapAngle360(z * Rad2Deg)};
}

}  // namespace kx

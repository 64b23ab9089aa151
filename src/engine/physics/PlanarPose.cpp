/*
 * Flattens 3D transforms to poses in the z = 0 plane and converts points between a pose's frame
 * and the world. PlaceInFrame uses both: it sends a shape's centre through WorldToFrame and takes
 * its angle relative to the frame, wrapped by WrapPi. The Differs overloads and ChainChanged tell
 * callers whether something moved.
 */
#include "engine/physics/PlanarPose.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace kx {

namespace {
constexpr float kPi = 3.14159265358979f;
}

float ProjectedAngle(Quaternion q) {
    const Vector3 ex = q * Vector3(1, 0, 0);
    // A squared length is compared here: below a projected length of 1e-4 the direction would be
    // mostly rounding noise.
    if (ex.x * ex.x + ex.y * ex.y > 1e-8f) return std::atan2(ex.y, ex.x);
    // x axis along the view direction: fall back to the y axis, a quarter turn ahead of it.
    const Vector3 ey = q * Vector3(0, 1, 0);
    return WrapPi(std::atan2(ey.y, ey.x) - 0.5f * kPi);
}

PlanarPose ProjectPose(Vector3 worldPosition, Quaternion worldRotation) {
    return {{worldPosition.x, worldPosition.y}, ProjectedAngle(worldRotation)};
}

Vector2 FrameToWorld(const PlanarPose& f, Vector2 l) {
    const float c = std::cos(f.angle), s = std::sin(f.angle);
    return {f.position.x + c * l.x - s * l.y, f.position.y + s * l.x + c * l.y};
}

Vector2 WorldToFrame(const PlanarPose& f, Vector2 w) {
    const float c = std::cos(f.angle), s = std::sin(f.angle);
    const Vector2 d = w - f.position;
    return {c * d.x + s * d.y, -s * d.x + c * d.y};
}

ShapePlacement PlaceInFrame(const Matrix4& m, Vector3 localCenter, const PlanarPose& frame) {
    const Vector4 wc = m * Vector4(localCenter, 1.0f);
    const Vector2 ax(m[0][0], m[0][1]);
    const Vector2 ay(m[1][0], m[1][1]);
    const float lx = std::sqrt(ax.x * ax.x + ax.y * ax.y);
    const float ly = std::sqrt(ay.x * ay.x + ay.y * ay.y);
    // An axis squashed to nothing in the plane has no direction, so x is tried first, then y, then
    // the frame's own angle, which yields p.angle = 0.
    float worldAngle = frame.angle;
    if (lx > 1e-6f)
        worldAngle = std::atan2(ax.y, ax.x);
    else if (ly > 1e-6f)
        worldAngle = std::atan2(ay.y, ay.x) - 0.5f * kPi;
    ShapePlacement p;
    p.center = WorldToFrame(frame, {wc.x, wc.y});
    p.angle = WrapPi(worldAngle - frame.angle);
    p.axisScale = {lx, ly};
    return p;
}

float WrapPi(float a) {
    if (a > -kPi && a <= kPi) return a;  // the common case, without the division
    a = std::remainder(a, 2.0f * kPi);   // [-pi, pi]
    // remainder can return -pi itself, which the half-open range excludes.
    return a <= -kPi ? a + 2.0f * kPi : a;
}

namespace {
// At a = 1000 a tolerance of 1e-4 becomes 1e-4 * 11 = 0.0011, so rounding far from the origin is
// not taken for a move.
bool Near(float a, float b, float tolerance) { return std::abs(a - b) <= tolerance * (1.0f + 0.01f * std::abs(a)); }
}  // namespace

bool Differs(const PlanarPose& a, const PlanarPose& b, float tolerance) {
    return !Near(a.position.x, b.position.x, tolerance) || !Near(a.position.y, b.position.y, tolerance) ||
           std::abs(WrapPi(a.angle - b.angle)) > tolerance;
}

bool Differs(const ShapePlacement& a, const ShapePlacement& b, float tolerance) {
    return !Near(a.center.x, b.center.x, tolerance) || !Near(a.center.y, b.center.y, tolerance) ||
           std::abs(WrapPi(a.angle - b.angle)) > tolerance || !Near(a.axisScale.x, b.axisScale.x, tolerance) ||
           !Near(a.axisScale.y, b.axisScale.y, tolerance);
}

bool ChainChanged(const Transform* t, const Transform* stop) {
    for (; t && t != stop; t = t->parent())
        if (t->hasChanged) return true;
    return false;
}

}  // namespace kx

#pragma once
// The course plane is z = 0: a body moves in x and y and turns about z. These helpers project a
// transform's 3D pose onto that plane. Angles are radians here (Box2D's unit); the public API
// speaks degrees.
#include <cmath>

#include "engine/core/Math.h"

namespace kx {

struct PlanarPose {
    Vector2 position{0, 0};
    float angle = 0;  // radians, counter-clockwise about +z
};

// The angle of the rotated x axis seen from +z. An object turned 180 degrees about y is mirrored
// in the plane; its x axis then points the other way, which is what a body can follow.
float ProjectedAngle(Quaternion worldRotation);
PlanarPose ProjectPose(Vector3 worldPosition, Quaternion worldRotation);

// Where a shape of a transform lies in a body's frame: its centre, the turn of its local x axis,
// and the lengths of its projected local x and y axes (the transform's scale in the plane).
struct ShapePlacement {
    Vector2 center{0, 0};
    float angle = 0;
    Vector2 axisScale{1, 1};
};
ShapePlacement PlaceInFrame(const Matrix4& localToWorld, Vector3 localCenter, const PlanarPose& frame);

// A point given in the frame's coordinates, in the world; and back.
Vector2 FrameToWorld(const PlanarPose& frame, Vector2 local);
Vector2 WorldToFrame(const PlanarPose& frame, Vector2 world);

// Brings an angle in radians into (-pi, pi].
float WrapPi(float radians);

// Whether two poses differ by more than `tolerance` units (plus a relative share of far-off
// coordinates) or `tolerance` radians.
bool Differs(const PlanarPose& a, const PlanarPose& b, float tolerance);
bool Differs(const ShapePlacement& a, const ShapePlacement& b, float tolerance);

class Transform;
// hasChanged on `from` or any parent, up to (not including) `stop`.
bool ChainChanged(const Transform* from, const Transform* stop = nullptr);

inline bool IsFinite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool IsFinite(Quaternion q) {
    return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

}  // namespace kx

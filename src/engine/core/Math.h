#pragma once
// Vector, rotation and colour types of the engine. Units: world units, degrees for Euler angles.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace kx {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;
// Linear RGBA, each channel 0..1.
using Color = glm::vec4;

inline constexpr float Deg2Rad = 0.017453292f;
inline constexpr float Rad2Deg = 57.29578f;

// Euler angles in degrees, applied about z first, then x, then y (q = qy * qx * qz).
Quaternion EulerToQuaternion(Vector3 eulerDegrees);
// The inverse of EulerToQuaternion; every angle in [0, 360).
Vector3 QuaternionToEuler(Quaternion q);
// Brings an angle in degrees into [0, 360).
float WrapAngle360(float degrees);

}  // namespace kx

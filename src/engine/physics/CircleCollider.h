#pragma once
// A disc in the course plane: `radius` (world units, times the larger of the transform's x and y
// scale) around `center`. Radii below 0.005 units are raised to that.
#include "engine/physics/Collider.h"

namespace kx {

class CircleCollider : public Cloneable<CircleCollider, Collider> {
public:
    CircleCollider();
    explicit CircleCollider(float radius, Vector3 center = {0, 0, 0}, bool trigger = false);

    float radius() const { return radius_; }
    void SetRadius(float radius);
};

}  // namespace kx

/*
 * Sets up a circle collider, refusing a non-finite radius and marking the shape dirty after a
 * change.
 */
#include "engine/physics/CircleCollider.h"

#include <cmath>

#include "engine/core/Logger.h"

namespace kx {

CircleCollider::CircleCollider() : Cloneable(Kind::Circle) {}

// Uses the setters for their checks: a NaN radius is logged and the default radius stays.
CircleCollider::CircleCollider(float radius, Vector3 center, bool trigger) : Cloneable(Kind::Circle) {
    SetRadius(radius);
    SetCenter(center);
    SetTrigger(trigger);
}

void CircleCollider::SetRadius(float radius) {
    if (!std::isfinite(radius)) {
        Logger::Error("Physics: circle radius must be finite; the circle keeps its radius");
        return;
    }
    radius_ = radius;
    MarkShapeDirty();
}

}  // namespace kx

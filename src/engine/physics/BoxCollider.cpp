/*
 * Sets up a box collider, refusing non-finite sizes and marking the shape dirty after a change.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Logger.h"

namespace kx {

BoxCollider::BoxCollider() : Cloneable(Kind::Box) {}

// Goes through the setters, so a non-finite argument is logged and leaves the default.
BoxCollider::BoxCollider(Vector3 size, Vector3 center, bool trigger) : Cloneable(Kind::Box) {
    SetSize(size);
    SetCenter(center);
    SetTrigger(trigger);
}

void BoxCollider::SetSize(Vector3 size) {
    if (!IsFinite(size)) {
        Logger::Error("Physics: box size must be finite; the box keeps its size");
        return;
    }
    boxSize_ = size;
    MarkShapeDirty();
}

}  // namespace kx

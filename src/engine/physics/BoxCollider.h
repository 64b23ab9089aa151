#pragma once
// A rectangle in the course plane: `size` (x and y, world units before the transform's scale;
// z ignored) around `center`. Sizes are read as absolute values; extents below 0.005 units are
// raised to that.
#include "engine/physics/Collider.h"

namespace kx {

class BoxCollider : public Cloneable<BoxCollider, Collider> {
public:
    BoxCollider();
    explicit BoxCollider(Vector3 size, Vector3 center = {0, 0, 0}, bool trigger = false);

    Vector3 size() const { return boxSize_; }
    void SetSize(Vector3 size);
};

}  // namespace kx

#pragma once
// A corner of a UI quad in the element's local space: canvas units relative to its pivot, and
// the texture coordinate there. Quads come as four corners: bottom-left, bottom-right, top-right,
// top-left (a triangle fan 0-1-2, 0-2-3; a radial fill repeats a corner to make a triangle).
#include "engine/core/Math.h"

namespace kx {

struct UiVertex {
    Vector2 position{0, 0};
    Vector2 uv{0, 0};
};

}  // namespace kx

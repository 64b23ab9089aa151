#pragma once
// An axis-aligned rectangle: (x, y) is the bottom-left corner, y up. Units are those of the space
// it is given in (canvas units for RectTransform::rect(), viewport pixels for screen rects).
#include "engine/core/Math.h"

namespace kx {

struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + 0.5f * width, y + 0.5f * height}; }
    // Edges included, so a point on a shared border hits both neighbours.
    bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    bool operator==(const Rect&) const = default;
};

}  // namespace kx

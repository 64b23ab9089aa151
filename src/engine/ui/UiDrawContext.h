#pragma once
// What a canvas hands each Graphic it draws.
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/SpriteBatch.h"
#include "engine/ui/Rect.h"

namespace kx {

struct UiDrawContext {
    SpriteBatch* batch = nullptr;
    // The element's local space (canvas units, relative to its pivot) to viewport pixels.
    Matrix4 toScreen{1.0f};
    // The element's rectangle in that local space.
    Rect rect;
    // Viewport pixels per canvas unit at the canvas's scale (ignoring the element's own scale):
    // the pixel size text is rasterised at.
    float pixelsPerUnit = 1;
    // Product of the CanvasGroup alphas above the element.
    float alpha = 1;
    // Vertex scratch the canvas owns; a graphic may resize it (its capacity is kept).
    std::vector<SpriteBatch::Vertex>* scratch = nullptr;
};

}  // namespace kx

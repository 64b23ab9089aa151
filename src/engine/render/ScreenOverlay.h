#pragma once
// Something drawn over the 3D scene in screen space after every screen camera (the UI canvas
// registers one). Register with RenderSystem::AddOverlay; works before a renderer exists.

namespace kx {

class SpriteBatch;

class ScreenOverlay {
public:
    virtual ~ScreenOverlay() = default;
    // Draws into the letterboxed game viewport. The batch is begun with
    // SpriteBatch::PixelProjection(width, height): positions in viewport pixels, (0, 0) at the
    // bottom-left, y up; the depth buffer is cleared first and nothing writes depth.
    virtual void DrawOverlay(SpriteBatch& batch, int width, int height) = 0;
    // Lower first (further back).
    int overlayOrder = 0;
};

}  // namespace kx

#pragma once
// The renderer: a Subsystem that draws every enabled camera in Engine::Step's Render phase
// (render-texture cameras first, then screen cameras, each group by depth), then the screen
// overlays. Per camera: clear, opaque meshes near to far (then by material and mesh), then transparent things
// (transparent meshes, sprites, particles, projector decals) back to front.
// Exists only with a GL context (made by the window or a test harness); construct it after the
// context and destroy it before. Headless runs have none, and every render component still works.
// Steady-state frames allocate nothing: the draw lists keep their capacity.
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteBatch.h"

namespace kx {

class Camera;
class Renderer;
class ScreenOverlay;

class RenderSystem final : public Subsystem {
public:
    // Registers itself with the engine. Needs a current GL context.
    RenderSystem();
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // The live renderer, or null (headless).
    static RenderSystem* current() { return current_; }

    void Render() override;
    void Reset() override;

    // Draws one camera now into its target (or the screen viewport). False when the target
    // cannot be made.
    bool RenderCamera(Camera& camera);

    static void AddOverlay(ScreenOverlay* overlay);
    static void RemoveOverlay(ScreenOverlay* overlay);

    SpriteBatch& batch() { return batch_; }
    // Counters of the last full frame drawn by Render().
    const GraphicsDevice::Stats& lastFrame() const { return lastFrame_; }

private:
    struct DrawItem {
        Renderer* renderer;
        const Material* material;
        const void* mesh;
        float depth;  // distance along the camera's view axis
        int order;
        Matrix4 model;
    };
    void Collect(Camera& camera, const Matrix4& viewProjection, const Matrix4& view);
    void DrawTransparent(const DrawItem& item, const Camera& camera);

    static inline RenderSystem* current_ = nullptr;
    SpriteBatch batch_;
    std::vector<DrawItem> opaque_;
    std::vector<DrawItem> transparent_;
    std::vector<Camera*> cameras_;
    std::vector<ScreenOverlay*> overlays_;
    Material particleAdditive_{ShaderKind::Sprite};
    Material particleAlpha_{ShaderKind::Sprite};
    Vector3 cameraRight_{1, 0, 0};
    Vector3 cameraUp_{0, 1, 0};
    GraphicsDevice::Stats lastFrame_;
};

}  // namespace kx

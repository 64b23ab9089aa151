#pragma once
// A view of the scene. The camera looks along its object's +z (forward) with +y up; x is to the
// right on screen. Perspective with a vertical field of view in degrees, or orthographic with a
// half-height in world units. It draws every frame while enabled (lower depth first), into its
// targetTexture when set, else into the window's letterboxed viewport; Render() draws it once now
// (for a disabled snapshot camera, say).
// The projection maths works headless: aspect() then comes from Screen (540x960 by default).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace kx {

class RenderTexture;

enum class CameraClearFlags { SolidColor, Depth, Nothing };

class Camera final : public Cloneable<Camera> {
public:
    float fieldOfView = 60.0f;  // vertical, degrees (clamped to 1..179)
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    // Draw order among cameras (lower first) and Camera::main() preference.
    float depth = 0;
    // Layers drawn: bit n for layer n.
    std::uint32_t cullingMask = 0xffffffffu;
    // Normalised viewport (x, y, width, height) inside the target.
    Vector4 rect{0, 0, 1, 1};
    std::shared_ptr<RenderTexture> targetTexture;

    // Width / height of the area drawn (target texture or screen, times rect).
    float aspect() const;
    // The area drawn in target pixels, bottom-left origin (screen cameras: inside the letterbox).
    void PixelRectOf(int& x, int& y, int& w, int& h) const;
    Matrix4 projectionMatrix() const;
    // World to view space (GL convention: the camera looks down -z there).
    Matrix4 worldToCameraMatrix() const;
    Matrix4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    // Viewport space: (0,0) bottom-left, (1,1) top-right; z is the distance in front of the camera.
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    // Screen space: pixels of the camera's area, bottom-left origin; z as above.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;

    // Draws now. False without a renderer (headless) or when the target cannot be made.
    bool Render();

    // The enabled camera that draws to the screen with the lowest depth; null if none.
    static Camera* main();
    static const std::vector<Camera*>& allCameras();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    int index_ = -1;
};

}  // namespace kx

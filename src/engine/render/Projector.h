#pragma once
// Casts a texture (the material's _ShadowTex) along the object's forward axis onto one plane of
// the course, as a decal: the gun's shadow on the back wall. The decal is a square of
// 2 * orthographicSize (times aspectRatio across) centred where the forward ray meets the plane,
// turned with the projector's up axis. Nothing is drawn when the ray misses the plane, points
// away from it, or meets it farther than farClipPlane. Drawn in the transparent pass.
#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace kx {

class Projector final : public Cloneable<Projector, Renderer> {
public:
    Projector() : Cloneable(RendererKind::Projector) {}

    std::shared_ptr<Material> material;  // ShaderKind::Shadow
    float orthographicSize = 1.0f;       // half the height of the decal, world units
    float aspectRatio = 1.0f;            // width / height
    float farClipPlane = 50.0f;
    Vector3 planePoint{0, 0, 0};
    Vector3 planeNormal{0, 0, -1};  // the side of the plane that faces the camera

    // The decal's corners (bottom-left, bottom-right, top-right, top-left) in world space, lifted
    // a hair off the plane toward its normal. False when nothing is cast.
    bool ComputeQuad(Vector3 out[4]) const;
};

}  // namespace kx

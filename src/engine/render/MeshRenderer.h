#pragma once
// Draws a mesh with a material at its object's transform. Both are shared: give two renderers the
// same material and a colour change shows on both; assign material->Clone() for a private copy.
// Without a mesh or a material nothing is drawn.
#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace kx {

class MeshRenderer final : public Cloneable<MeshRenderer, Renderer> {
public:
    MeshRenderer() : Cloneable(RendererKind::Mesh) {}
    MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
        : Cloneable(RendererKind::Mesh), mesh(std::move(mesh)), material(std::move(material)) {}

    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
};

}  // namespace kx

#pragma once
// A UI rectangle drawn with a material of its own (the cover's iris shader) instead of the
// canvas's sprite material. The quad is the element's rectangle; `texture` stands in for the
// material's _MainTex (null: white). Colour and group alpha multiply as for any Graphic.
#include <memory>

#include "engine/ui/Graphic.h"

namespace kx {
class Material;
class Texture;
}  // namespace kx

class CoverGraphic : public kx::Graphic {
public:
    std::shared_ptr<kx::Material> material;
    std::shared_ptr<kx::Texture> texture;

    void Draw(const kx::UiDrawContext& ctx) override;
};

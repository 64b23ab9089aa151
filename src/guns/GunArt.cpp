/*
 * Fills the gun records with meshes, materials and textures. Make resolves each record's model,
 * shares meshes and shadows between records of the same kind, and hands out lazy textures whose
 * painters run later. Those painters hold the model by reference, which works because the models
 * live in the static list of GunModels::All.
 */
#include "guns/GunArt.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>

#include "engine/core/Logger.h"
#include "engine/render/Material.h"
#include "engine/render/ShaderProperty.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "guns/GunModels.h"
#include "guns/GunSkins.h"
#include "level/Guns.h"

namespace {

// The pictures are painted when first drawn or read: a headless run draws none of them.
std::shared_ptr<kx::Texture> Shadow(const GunModel& model) {
    // The picture spans 2 x 1.35 model units over 128 pixels, about 0.021 units each. Coverage
    // comes in quarters, so alpha is 0, 64, 128, 191 or 255.
    const int n = GunArt::kShadowSize;
    return kx::Texture::Painted(n, n, [&model, n](kx::Texture& tex) {
        const float e = GunArt::kShadowHalfExtent;
        const GunModels::Paint paint = GunModels::PaintSide(model, n, n, {-e, -e}, 2 * e / static_cast<float>(n));
        std::span<std::uint8_t> px = tex.pixels();
        for (std::size_t i = 0; i < paint.coverage.size(); ++i) {
            px[i * 4 + 0] = px[i * 4 + 1] = px[i * 4 + 2] = 255;
            px[i * 4 + 3] = static_cast<std::uint8_t>(paint.coverage[i] * 255.0f + 0.5f);
        }
    });
}

// A skin's icon; the gun's side view is worked out once, for the first of its icons painted.
std::shared_ptr<kx::Sprite> Icon(const std::shared_ptr<std::optional<GunModels::Paint>>& side, const GunModel& model,
                                 std::shared_ptr<kx::Texture> skin) {
    constexpr int n = GunSkins::kIconSize;
    auto tex = kx::Texture::Painted(n, n, [side, &model, skin = std::move(skin)](kx::Texture& t) {
        // Whichever icon is painted first fills the shared side view, and the gun's other icons
        // reuse it, so painting order does not matter.
        if (!*side) *side = GunModels::PaintFitted(model, n, n, n / 16);
        GunSkins::PaintIcon(**side, model, *skin, t);
    });
    return kx::Sprite::Create(tex, 100);
}

std::shared_ptr<kx::Material> Toon(const std::string& name, std::shared_ptr<kx::Texture> skin) {
    auto m = kx::Material::Create(kx::ShaderKind::Toon);
    m->name = name;
    m->SetColor(kx::ShaderProperty::Color, kx::Color(1.0f));
    m->SetColor(kx::ShaderProperty::ToonColor, kx::Color(0.5f, 0.5f, 0.5f, 1.0f));
    m->SetFloat(kx::ShaderProperty::Fade, 0.0f);
    m->SetMainTexture(std::move(skin));
    return m;
}

}  // namespace

const GunModel& GunArt::ModelOf(const GunSettings& gun) {
    // The result is a reference into the static model list, so callers may keep it.
    if (const GunModel* m = GunModels::Find(gun.model)) return *m;
    kx::Logger::Error("Guns: " + gun.name + " names the unknown model '" + gun.model + "'; drawn as the first");
    return GunModels::All().front();
}

std::shared_ptr<kx::Texture> GunArt::Mask() {
    static std::shared_ptr<kx::Texture> mask = [] {
        auto tex = std::make_shared<kx::Texture>(GunSkins::kWidth, GunSkins::kHeight);
        std::span<std::uint8_t> px = tex->pixels();
        for (int y = 0; y < GunSkins::kHeight; ++y)
            for (int x = 0; x < GunSkins::kWidth; ++x) {
                // Body columns only, in the top eighth of the rows; the trim columns beside them
                // stay at 255.
                const bool rim = x < GunSkins::kBodyColumns && y >= GunSkins::kHeight * 7 / 8;
                std::uint8_t* p = &px[(static_cast<std::size_t>(y) * GunSkins::kWidth + x) * 4];
                p[0] = p[1] = p[2] = rim ? 77 : 255;  // 0.3 on the rim
                p[3] = 255;
            }
        tex->Apply();
        return tex;
    }();
    return mask;
}

void GunArt::Make(Guns& guns) {
    std::map<std::string, std::shared_ptr<kx::Mesh>> meshes;
    std::map<std::string, std::shared_ptr<kx::Texture>> shadows;
    for (GunSettings& gun : guns.guns) {
        // The mesh marks a finished record, so a record given a mesh elsewhere gets no materials,
        // shadow or icons here.
        if (gun.mesh) continue;
        const GunModel& model = ModelOf(gun);
        const std::string kind(model.kind);
        // Keyed by the resolved model's kind, not by gun.model: a record with an unknown model
        // shares the first model's mesh.
        auto& mesh = meshes[kind];
        if (!mesh) mesh = GunModels::BuildMesh(model);
        auto& shadow = shadows[kind];
        if (!shadow) shadow = Shadow(model);
        gun.mesh = mesh;
        gun.shadow = shadow;
        gun.materialMask = Mask();
        // One side view per record, kept alive by the icon painters that capture it.
        auto side = std::make_shared<std::optional<GunModels::Paint>>();
        for (SkinSettings& s : gun.skins) {
            s.skin = GunSkins::Texture(s.look);
            s.icon = Icon(side, model, s.skin);
        }
        // A gun without skins still gets materials, wearing the first look.
        auto first = gun.skins.empty() ? GunSkins::Texture(GunSkins::Looks().front()) : gun.skins.front().skin;
        gun.gunMat = Toon(gun.name, first);
        gun.gunMatUI = Toon(gun.name + " UI", first);
        // Only the menu material gets the mask; gunMat is left without one.
        gun.gunMatUI->SetTexture(kx::ShaderProperty::ToonMask, gun.materialMask);
    }
}

#pragma once
// The gun records (assets/config/guns.json): sixteen guns, each with its tuning and up to six skins.
// The records are data; the meshes, materials and textures they point at are made by the game's
// own art code when the records are loaded for play (the tools read the data alone).
// Units: shootForce is an impulse (kg units/s), shootSpeed seconds between held-finger shots.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace kx {
class JsonValue;
class Material;
class Mesh;
class Sprite;
class Template;
class Texture;
}  // namespace kx

struct SkinSettings {
    int index = 0;                      // the skin's number in the profile's skin records
    std::string look;                   // the procedural finish that paints it ("finish", "camo", ...)
    std::shared_ptr<kx::Texture> skin;  // main texture of GunSettings::gunMat while worn
    std::shared_ptr<kx::Sprite> icon;   // for the skin buttons
};

struct GunSettings {
    std::string name;                           // remote keys are name + "_GUN" and name + "_SKINS"
    int globalIndex = 0;                        // the gun's number in the profile's per-gun and per-skin records
    std::string model;                          // the procedural model that builds it ("pistol", "revolver", ...)
    const kx::Template* gun = nullptr;          // the playable gun object; set when the templates are registered
    int taptic = 0;                             // a TapticImpact value: haptic kind of one shot
    std::shared_ptr<kx::Texture> shadow;        // alpha silhouette for the shadow projector ("_ShadowTex")
    kx::Vector2 shotVector{2.0f, 0.8f};         // copied into Gun::shotProps
    std::shared_ptr<kx::Mesh> mesh;             // the gun's shape for menu displays
    std::shared_ptr<kx::Material> gunMat;       // the playable gun's material; main texture = worn skin
    std::shared_ptr<kx::Material> gunMatUI;     // menu displays
    std::shared_ptr<kx::Texture> materialMask;  // "_ToonMask" of menu displays
    std::vector<SkinSettings> skins;
    int shootForce = 0;    // fallback; the menu overwrites it from the remote settings
    int bullets = 0;       // magazine size; fallback as above
    float shootSpeed = 0;  // fallback as above
};

struct Guns {
    enum class GunType {
        Undefined = 0,
        g1,
        g2,
        g3,
        g4,
        g5,
        g6,
        g7,
        g8,
        g9,
        g10,
        g11,
        g12,
        g13,
        g14,
        g15,
        g16,
    };

    int from = 0, to = 0;  // authoring: Transfer swaps these two records
    std::vector<GunSettings> guns;

    // The record of a gun type (type n is guns[n - 1]); null for Undefined or out of range.
    const GunSettings* Find(GunType type) const;
    void Transfer();

    // What is wrong with the shape of a gun record file; empty when it can be loaded.
    static std::vector<std::string> Problems(const kx::JsonValue& root);
    // The records alone (no art). Throws ContentError naming `resource` when Problems finds anything.
    static Guns FromJson(const kx::JsonValue& root, const std::string& resource);
    // assets/config/guns.json.
    static Guns Load(const std::filesystem::path& assetsDir);
    static std::filesystem::path File(const std::filesystem::path& assetsDir);
};

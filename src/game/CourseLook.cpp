#include "game/CourseLook.h"

#include "engine/core/GameObject.h"
#include "engine/core/Logger.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ShaderProperty.h"
#include "level/Rooms.h"

namespace {

const kx::Color kMissing{1.0f, 0.0f, 1.0f, 1.0f};

std::shared_ptr<kx::Material> FixedMaterial(const char* name, kx::Color toon, kx::Color shadow) {
    auto m = kx::Material::Create(kx::ShaderKind::Toon);
    m->name = name;
    // White leaves the vertex colour unchanged when the two are multiplied; the toon and shadow
    // colours shade the result.
    m->SetColor(kx::ShaderProperty::Color, kx::Color(1.0f));
    m->SetColor(kx::ShaderProperty::ToonColor, toon);
    m->SetColor(kx::ShaderProperty::ShadowColor, shadow);
    return m;
}

}  // namespace

const std::vector<std::string_view>& CourseLook::RequiredMaterials() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const std::vector<std::string_view> names{kWall, kBlock, kTrim, kFront};
    return names;
}

const std::vector<std::string_view>& CourseLook::RequiredColors() {
    static const std::vector<std::string_view> names{kCoin, kStar, kBullet, kBrass, kJumper, kExit, kLamp};
    return names;
}

// The colours are looked up before the materials are made because the lamp material reads
// lampColor. Swapping the two would leave the bulb at its white default.
CourseLook::CourseLook(const Rooms& rooms) {
    wall = Scheme(kWall, rooms);
    block = Scheme(kBlock, rooms);
    trim = Scheme(kTrim, rooms);
    front = Scheme(kFront, rooms);
    coinColor = Fixed(kCoin, rooms);
    starColor = Fixed(kStar, rooms);
    bulletColor = Fixed(kBullet, rooms);
    brassColor = Fixed(kBrass, rooms);
    jumperColor = Fixed(kJumper, rooms);
    exitColor = Fixed(kExit, rooms);
    lampColor = Fixed(kLamp, rooms);
    // Warm mid bands keep gold and coral lively on the half-lit side.
    coin = FixedMaterial("pickup_coin", {0.93f, 0.62f, 0.42f, 1}, {0.85f, 0.75f, 0.85f, 1});
    star = FixedMaterial("pickup_star", {0.98f, 0.70f, 0.45f, 1}, {0.90f, 0.80f, 0.85f, 1});
    bullet = FixedMaterial("pickup_bullet", {0.78f, 0.80f, 0.86f, 1}, {0.80f, 0.80f, 0.92f, 1});
    jumper = FixedMaterial("pad", {0.86f, 0.70f, 0.80f, 1}, {0.85f, 0.80f, 0.95f, 1});
    lamp = kx::Material::Create(kx::ShaderKind::Unlit);
    lamp->name = "lamp_bulb";
    lamp->SetColor(kx::ShaderProperty::Color, lampColor);
}

std::shared_ptr<kx::Material> CourseLook::Scheme(std::string_view name, const Rooms& rooms) {
    if (auto m = rooms.FindMaterial(name)) return m;
    // The name is added for each failed lookup, so `missing` is empty exactly when everything was
    // found.
    missing.emplace_back(name);
    kx::Logger::Error("Course templates: the Rooms lists have no material '" + std::string(name) +
                      "'; its parts are drawn magenta");
    auto m = kx::Material::Create(kx::ShaderKind::Toon);
    m->name = std::string(name);
    m->SetColor(kx::ShaderProperty::Color, kMissing);
    return m;
}

// Returns a plain colour, so callers need no check of their own; `missing` tells whether it was
// found.
kx::Color CourseLook::Fixed(std::string_view name, const Rooms& rooms) {
    if (auto c = rooms.FixedColor(name)) return *c;
    missing.emplace_back(name);
    kx::Logger::Error("Course templates: Rooms has no fixed colour '" + std::string(name) + "'; it is drawn magenta");
    return kMissing;
}

kx::GameObject* CourseLook::Part(const char* name, kx::Transform* parent, std::shared_ptr<kx::Mesh> mesh,
                                 std::shared_ptr<kx::Material> material, kx::Vector3 position, kx::Vector3 euler) {
    kx::GameObject* go = kx::GameObject::Create(name, parent);
    go->transform().SetLocalPosition(position);
    go->transform().SetLocalEulerAngles(euler);
    // Without a mesh the object gets no renderer and serves as a bare node, and the material is
    // then ignored.
    if (mesh) go->AddComponent<kx::MeshRenderer>(std::move(mesh), std::move(material));
    return go;
}

// Sets the object first, then descends through its children; an object without children ends the
// descent.
void CourseLook::SetLayerRecursively(kx::GameObject& root, int layer) {
    root.SetLayer(layer);
    kx::Transform& t = root.transform();
    for (int i = 0; i < t.childCount(); ++i) SetLayerRecursively(t.GetChild(i)->gameObject(), layer);
}

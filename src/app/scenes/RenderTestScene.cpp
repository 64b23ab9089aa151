/*
 * Builds a fixed picture that puts the renderer's features side by side: toon shading with fog, a
 * projected shadow, sprites, looping particles and a glitching sign. Meshes and textures are
 * computed in code, so the scene loads no asset files. The gun's outline feeds both its mesh and
 * its shadow texture, which keeps the two in step. The builder places everything once; after that
 * only Spin and GlitchPulse, two small components, and the particle burst bring movement.
 */
#include "app/scenes/RenderTestScene.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/Projector.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

namespace kestrix {
namespace {

using kx::Color;
using kx::Vector2;
using kx::Vector3;

// Turns its object about an axis at a steady rate (degrees per second).
class Spin : public kx::Cloneable<Spin> {
public:
    Spin(Vector3 axis, float degreesPerSecond) : axis_(axis), rate_(degreesPerSecond) {}

protected:
    void Update() override {
        angle_ += rate_ * kx::Time::deltaTime();
        // The angle is added to the starting pose one Euler component at a time. With the axis (0,
        // 1, 0) only the y angle grows, and any tilt given at placement stays. At 140 degrees per
        // second a full turn takes about 2.6 seconds.
        transform().SetLocalEulerAngles(base_ + axis_ * angle_);
    }
    // Read once before the first update; reading it later would count the turn already made a
    // second time.
    void Start() override { base_ = transform().localEulerAngles(); }

private:
    Vector3 axis_;
    float rate_;
    float angle_ = 0;
    Vector3 base_{0, 0, 0};
};

// Swings the sign's glitch in and out (a stand-in for the game's glitch component).
class GlitchPulse : public kx::Cloneable<GlitchPulse> {
public:
    // This has to be the very material the sign's renderer uses, as the changes reach the screen
    // through that shared object.
    explicit GlitchPulse(std::shared_ptr<kx::Material> m) : material_(std::move(m)) {}

protected:
    void Update() override {
        const float t = kx::Time::time();
        // The strength swings between -0.02 and 0.08, about once every 0.9 seconds.
        material_->SetFloat("_Glitch", 0.05f * std::sin(t * 7.0f) + 0.03f);
        // Rounding down makes the offset jump six times a second instead of sliding: it is 0 at
        // first, then 0.37, and at half a second 3 * 0.37 = 1.11.
        material_->SetTextureOffset("_GlitchTex", {0, std::floor(t * 6.0f) * 0.37f});
    }

private:
    std::shared_ptr<kx::Material> material_;
};

// The side view of the gun: one simple polygon, muzzle toward +x.
std::vector<Vector2> GunOutline() {
    return {{-0.80f, 0.30f}, {0.80f, 0.30f},   {0.80f, 0.02f},   {-0.02f, 0.02f},  {-0.06f, -0.16f}, {-0.22f, -0.16f},
            {-0.24f, 0.00f}, {-0.32f, -0.02f}, {-0.42f, -0.66f}, {-0.78f, -0.66f}, {-0.64f, 0.02f},  {-0.80f, 0.06f}};
}

std::shared_ptr<kx::Mesh> GunMesh() {
    // Only the outline reaches the shadow texture, so parts added below change the gun but not its
    // shadow.
    const std::vector<Vector2> outline = GunOutline();
    const Color steel{0.30f, 0.34f, 0.42f, 1}, dark{0.16f, 0.17f, 0.22f, 1}, wood{0.62f, 0.38f, 0.22f, 1};
    kx::MeshBuilder b;
    b.AddExtrudedOutline(outline, 0.28f, kx::Matrix4(1), steel);
    // Cylinders stand along y; the turn of -90 degrees about z lays this one along +x, the way the
    // muzzle points.
    b.AddCylinder(0.085f, 0.22f, 16, kx::MeshBuilder::TRS({0.88f, 0.19f, 0}, {0, 0, -90}), dark);
    b.AddBox({0.12f, 0.07f, 0.08f}, kx::MeshBuilder::TRS({0.66f, 0.335f, 0}), dark);
    // The grip is 0.32 deep and the strip after it 0.30, against 0.28 for the body, so both stand
    // out from its sides instead of sharing a surface with them.
    b.AddBox({0.30f, 0.48f, 0.32f}, kx::MeshBuilder::TRS({-0.55f, -0.36f, 0}, {0, 0, -12}), wood);
    b.AddBox({1.2f, 0.05f, 0.30f}, kx::MeshBuilder::TRS({0.05f, 0.19f, 0}), dark);
    return b.Build("Gun");
}

// The gun's silhouette as a shadow texture (alpha = shape), 4x4 supersampled.
std::shared_ptr<kx::Texture> GunShadow(Vector2& lo, Vector2& size) {
    // Both parameters are results. For this outline `lo` becomes (-0.80, -0.66) and `size` (1.60,
    // 0.96), and the caller needs them to place the shadow.
    const std::vector<Vector2> outline = GunOutline();
    lo = outline[0];
    Vector2 hi = outline[0];
    for (Vector2 p : outline) lo = glm::min(lo, p), hi = glm::max(hi, p);
    size = hi - lo;
    constexpr int w = 128, h = 80;
    auto tex = std::make_shared<kx::Texture>(w, h);
    auto inside = [&outline](Vector2 p) {
        bool in = false;
        for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
            const Vector2 a = outline[i], b = outline[j];
            // Counts the edges crossed on the way from p toward +x; an odd number means inside.
            // From (0, 0.2) only the muzzle edge at x = 0.8 is crossed, so that point is inside.
            // Edges whose ends lie on the same side of p's height are skipped first, which rules
            // out level edges and with them a division by zero.
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
        }
        return in;
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int hits = 0;
            for (int s = 0; s < 16; ++s) {
                // The 16 samples form a 4 by 4 grid inside the pixel, at 0.125, 0.375, 0.625 and
                // 0.875 along each side. If 8 of them hit the gun, the pixel's alpha is 0.5.
                const Vector2 uv((static_cast<float>(x) + (static_cast<float>(s % 4) + 0.5f) / 4) / w,
                                 (static_cast<float>(y) + (static_cast<float>(s / 4) + 0.5f) / 4) / h);
                hits += inside(lo + uv * size) ? 1 : 0;
            }
            tex->SetPixel(x, y, Color(1, 1, 1, static_cast<float>(hits) / 16.0f));
        }
    tex->Apply();
    return tex;
}

// A rounded pip for the ammunition row.
std::shared_ptr<kx::Sprite> PipSprite() {
    constexpr int n = 32;
    auto tex = std::make_shared<kx::Texture>(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // dx and dy are distances from the centre, 0 in the middle and almost 1 at the border,
            // so one quarter of the shape describes all four.
            const float dx = std::abs((static_cast<float>(x) + 0.5f) / n * 2 - 1);
            const float dy = std::abs((static_cast<float>(y) + 0.5f) / n * 2 - 1);
            // A rounded rectangle (a bullet seen from the side), with a soft edge.
            const float qx = std::max(dx - 0.35f, 0.0f), qy = std::max(dy - 0.75f, 0.0f);
            // Distance to the edge, negative inside: a core of 0.35 by 0.75 grown by a radius of
            // 0.22 reaches 0.57 sideways and 0.97 up.
            const float d = std::sqrt(qx * qx + qy * qy) - 0.22f;
            // Multiplying by n / 2 turns the distance into pixels. Alpha is 0.5 on the edge, 1
            // half a pixel inside and 0 half a pixel outside, so the soft rim is one pixel wide.
            const float a = std::clamp(0.5f - d * n * 0.5f, 0.0f, 1.0f);
            const float shine = dx < 0.15f && dy < 0.6f ? 1.0f : 0.85f;
            tex->SetPixel(x, y, Color(shine, shine, shine, a));
        }
    tex->Apply();
    return kx::Sprite::Create(tex, 100);
}

// Diagonal stripes with a bright band: something for the glitch to tear.
std::shared_ptr<kx::Texture> SignTexture() {
    constexpr int w = 128, h = 40;
    auto tex = std::make_shared<kx::Texture>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool stripe = ((x + y) / 8) % 2 == 0;
            const bool border = x < 3 || y < 3 || x >= w - 3 || y >= h - 3;
            const bool band = y > 14 && y < 26;
            Color c = stripe ? Color(0.98f, 0.82f, 0.20f, 1) : Color(0.12f, 0.12f, 0.16f, 1);
            // The later test wins: the band covers the stripes and the border covers both, so the
            // pixel (0, 20) is dark although it lies in the band's rows.
            if (band) c = Color(0.95f, 0.97f, 1.0f, 1);
            if (border) c = Color(0.12f, 0.12f, 0.16f, 1);
            tex->SetPixel(x, y, c);
        }
    tex->Apply();
    return tex;
}

// Every call makes a new material. Objects that should share one must be given the same pointer,
// as the pillars and beams are.
std::shared_ptr<kx::Material> Toon(Color color, Color toon = {0.55f, 0.55f, 0.62f, 1}, Color shadow = Color(1)) {
    auto m = kx::Material::Create(kx::ShaderKind::Toon);
    m->SetColor("_Color", color);
    m->SetColor("_ToonColor", toon);
    m->SetColor("_ShadowColor", shadow);
    return m;
}

// Mesh and material are shared, not copied for each object, so a later change to one of them shows
// on every object that was given it.
kx::GameObject* Place(const char* name, std::shared_ptr<kx::Mesh> mesh, std::shared_ptr<kx::Material> m,
                      Vector3 position, Vector3 euler = {0, 0, 0}, kx::Transform* parent = nullptr) {
    auto* go = kx::GameObject::Create(name, parent);
    go->transform().SetLocalPosition(position);
    go->transform().SetLocalEulerAngles(euler);
    go->AddComponent<kx::MeshRenderer>(std::move(mesh), std::move(m));
    return go;
}

void Build(kx::Scene&) {
    const Color sky{0.99f, 0.86f, 0.72f, 1};
    kx::RenderSettings::fog = true;
    // Fog and camera background have the same colour, so distant things fade into the backdrop
    // instead of standing out against it.
    kx::RenderSettings::fogColor = sky;
    kx::RenderSettings::fogMode = kx::FogMode::Linear;
    kx::RenderSettings::fogStartDistance = 8;
    // Linear fog grows evenly from 8 to 30, so something 19 away is half hidden.
    kx::RenderSettings::fogEndDistance = 30;
    kx::RenderSettings::ambientLight = {0.06f, 0.05f, 0.08f, 1};

    auto* cam = kx::GameObject::Create("Main Camera")->AddComponent<kx::Camera>();
    cam->transform().SetPosition({0, 0.6f, -10});
    cam->fieldOfView = 50;
    cam->backgroundColor = sky;
    cam->farClipPlane = 80;

    // The room: a back wall, pillars that run into the fog, beams to bounce off.
    auto wall = Toon({0.55f, 0.80f, 0.86f, 1}, {0.80f, 0.85f, 0.95f, 1});
    Place("Back Wall", kx::MeshBuilder::Box({14, 24, 0.5f}), wall, {0, 0, 6});
    auto pillar = Toon({0.97f, 0.58f, 0.52f, 1}, {0.62f, 0.55f, 0.75f, 1}, {0.75f, 0.75f, 0.9f, 1});
    auto pillarMesh = kx::MeshBuilder::Box({0.9f, 30, 0.9f});
    for (int i = 0; i < 4; ++i) {
        const float z = 1.5f + static_cast<float>(i) * 9.0f;
        Place("Pillar L", pillarMesh, pillar, {-2.55f, 0, z});
        Place("Pillar R", pillarMesh, pillar, {2.55f, 0, z});
    }
    auto beam = Toon({0.44f, 0.46f, 0.86f, 1}, {0.60f, 0.55f, 0.80f, 1}, {0.70f, 0.70f, 0.90f, 1});
    auto beamMesh = kx::MeshBuilder::Box({2.7f, 0.32f, 0.7f});
    Place("Beam", beamMesh, beam, {-0.85f, -2.7f, 0}, {0, 0, -7});
    Place("Beam", beamMesh, beam, {1.05f, 3.1f, 0.4f}, {0, 0, 9});

    // The gun, with its shadow cast on the back wall.
    auto gunMat = Toon({1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 1});
    // The material is white, which lets the colours given to the mesh parts show unchanged.
    auto* gun = Place("Gun", GunMesh(), gunMat, {0, 0.25f, 0}, {0, 0, 22});
    Vector2 shadowLo, shadowSize;
    auto projMat = kx::Material::Create(kx::ShaderKind::Shadow);
    projMat->SetTexture("_ShadowTex", GunShadow(shadowLo, shadowSize));
    projMat->SetColor("_Color", {0.18f, 0.20f, 0.42f, 0.30f});
    auto* shadow = kx::GameObject::Create("Gun Shadow", &gun->transform());
    // The outline is not centred on the gun's origin: its middle works out at (0, -0.18), and the
    // projector must sit there for the shadow to match the gun. As a child of the gun it also
    // takes over the gun's 22 degree tilt.
    const Vector2 centre = shadowLo + shadowSize * 0.5f;
    shadow->transform().SetLocalPosition({centre.x, centre.y, 0});
    // The small tilt moves the shadow aside: over the 5.75 units to the wall it shifts by about
    // 0.6, so it is not hidden straight behind the gun.
    shadow->transform().SetLocalEulerAngles({4, 5, 0});
    auto* projector = shadow->AddComponent<kx::Projector>();
    projector->material = projMat;
    // This is half the height, with 8 percent added: 0.96 * 0.5 * 1.08 is about 0.52. The aspect
    // ratio comes from the outline's size and not from the 128 by 80 texture, which has a slightly
    // different shape.
    projector->orthographicSize = shadowSize.y * 0.5f * 1.08f;
    projector->aspectRatio = shadowSize.x / shadowSize.y;
    // The front face of the back wall: its centre is at z = 6 and it is 0.5 thick.
    projector->planePoint = {0, 0, 5.75f};
    projector->planeNormal = {0, 0, -1};

    // Ammunition pips over the gun: four loaded, one spent.
    auto pip = PipSprite();
    for (int i = 0; i < 5; ++i) {
        auto* go = kx::GameObject::Create("Pip");
        go->transform().SetPosition({-0.44f + 0.22f * static_cast<float>(i), 1.35f, -0.4f});
        go->transform().SetLocalScale({0.55f, 0.55f, 1});
        auto* sr = go->AddComponent<kx::SpriteRenderer>(pip);
        sr->color = i < 4 ? Color(1.0f, 0.78f, 0.22f, 1) : Color(0.25f, 0.25f, 0.32f, 0.8f);
    }

    // Coins in an arc, a star, a stone and a spring pad.
    auto gold = Toon({1.0f, 0.80f, 0.22f, 1}, {0.95f, 0.55f, 0.25f, 1});
    // Turned 90 degrees about x so that the flat faces look along z, toward the camera.
    auto coinMesh = kx::MeshBuilder().AddCylinder(0.32f, 0.08f, 32, kx::MeshBuilder::TRS({}, {90, 0, 0})).Build("Coin");
    const Vector3 coins[3] = {{0.9f, 1.55f, 0}, {1.45f, 1.95f, 0}, {1.85f, 1.25f, 0}};
    // The coins start at 0, 35 and 70 degrees and turn at the same rate, so they never show the
    // same side at once.
    for (int i = 0; i < 3; ++i)
        Place("Coin", coinMesh, gold, coins[i], {0, static_cast<float>(i) * 35.0f, 0})
            ->AddComponent<Spin>(Vector3(0, 1, 0), 140.0f);
    const std::vector<Vector2> starOutline = kx::MeshBuilder::StarOutline(0.5f, 0.22f);
    auto star = kx::MeshBuilder().AddExtrudedOutline(starOutline, 0.16f).Build("Star");
    Place("Star", star, Toon({1.0f, 0.92f, 0.35f, 1}, {1.0f, 0.62f, 0.30f, 1}), {-1.25f, 3.55f, 0}, {0, -25, 8})
        ->AddComponent<Spin>(Vector3(0, 1, 0), 25.0f);
    Place("Stone", kx::MeshBuilder::Sphere(0.38f, 7, 9), Toon({0.62f, 0.60f, 0.66f, 1}, {0.55f, 0.55f, 0.65f, 1}),
          {-1.55f, -0.95f, 0}, {15, 20, 0});
    kx::MeshBuilder pad;
    pad.AddBox({0.9f, 0.14f, 0.6f}, kx::MeshBuilder::TRS({0, 0, 0}), Color(0.92f, 0.30f, 0.36f, 1));
    // The post reaches from -0.415 to -0.065 and so runs slightly into both plates, which leaves
    // no gap between the parts.
    pad.AddCylinder(0.12f, 0.35f, 12, kx::MeshBuilder::TRS({0, -0.24f, 0}), Color(0.35f, 0.35f, 0.42f, 1));
    pad.AddBox({0.7f, 0.08f, 0.5f}, kx::MeshBuilder::TRS({0, -0.44f, 0}), Color(0.35f, 0.35f, 0.42f, 1));
    Place("Spring", pad.Build("Spring"), Toon(Color(1)), {1.25f, -2.05f, 0}, {0, 0, 5});

    // Sparkles around the coins.
    auto* fx = kx::GameObject::Create("Coin Burst");
    fx->transform().SetPosition({1.42f, 1.6f, -0.5f});
    auto* burst = fx->AddComponent<kx::ParticleBurst>();
    burst->burstCount = 28;
    burst->loop = true;
    // Shorter than the shortest lifetime of 0.5, so a new burst starts before the last has faded.
    // With lifetimes up to 1.0, as many as three bursts, or 84 particles, can be alive together.
    burst->loopInterval = 0.45f;
    burst->lifetime = {0.5f, 1.0f};
    burst->speed = {1.2f, 3.2f};
    burst->gravity = {0, -2.5f, 0};
    burst->startSize = {0.10f, 0.24f};
    burst->startColor = {1.0f, 0.95f, 0.55f, 1};
    burst->endColor = {1.0f, 0.55f, 0.15f, 0};

    // A sign on the wall that glitches.
    auto glitch = kx::Material::Create(kx::ShaderKind::Glitch);
    glitch->SetMainTexture(SignTexture());
    // The quad keeps the texture's shape, since 2.2 * 40 / 128 is about 0.69, and it stands 0.05
    // in front of the wall's face at 5.75 so that the two do not fight over the same depth.
    auto* sign = Place("Sign", kx::MeshBuilder::Quad({2.2f, 0.69f}), glitch, {0, 5.1f, 5.7f});
    sign->AddComponent<GlitchPulse>(glitch);
}

}  // namespace

void RegisterRenderTestScene() {
    kx::SceneManager::Register(kRenderTestSceneIndex, std::string(kRenderTestSceneName), &Build);
}

}  // namespace kestrix

/*
 * Makes the run's effects in code: a shell, a stone, three single bursts, confetti and a row of
 * pips. Register takes its colours from Rooms, builds the meshes, materials and textures once, and
 * captures them by value in the factories, so Rooms is needed only during the call. Particle
 * textures are distance-like functions painted by ShapeTexture. Bursts are configured by AddBurst
 * and listed in a BurstOnShow on the template's root, which is what sets them off.
 */
#include "game/RunEffectsTemplates.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/TemplateLibrary.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/ShaderProperty.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/BurstOnShow.h"
#include "game/GameBulletsScript.h"
#include "level/Rooms.h"

namespace {

using kx::Color;
using kx::MeshBuilder;
using kx::Vector2;
using kx::Vector3;

Color Scale(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

// A particle texture from a shape: f(u, v) over [-1, 1]^2 is about the distance inside the edge
// (1 at the heart, 0 on the edge, negative outside). Alpha is the coverage; the colour darkens to
// `rim` near the edge, so a light particle still shows on a light wall.
std::shared_ptr<kx::Texture> ShapeTexture(const std::function<float(float, float)>& f, float rim, float rimWidth) {
    constexpr int n = 32;
    auto tex = std::make_shared<kx::Texture>(n, n);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // Samples are taken at pixel centres, so the range is -0.96875 to 0.96875 and a
            // symmetric shape stays symmetric in the texture.
            const float u = (static_cast<float>(x) + 0.5f) / n * 2 - 1;
            const float v = (static_cast<float>(y) + 0.5f) / n * 2 - 1;
            const float d = f(u, v);
            // One unit of d is 16 pixels, so this is a ramp one pixel wide about the edge: d =
            // -1/32 gives 0, d = 0 gives 0.5 and d = 1/32 gives 1.
            const float a = std::clamp(0.5f + d * n * 0.5f, 0.0f, 1.0f);
            // Brightness climbs from rim at the edge to 1 at rimWidth inside it. With rim 0.5 and
            // width 0.3, d = 0.15 gives 0.75. Outside the edge it stays at rim, so filtering does
            // not pull a light fringe into the outline.
            const float k = rim + (1 - rim) * std::clamp(d / rimWidth, 0.0f, 1.0f);
            tex->SetPixel(x, y, Color(k, k, k, a));
        }
    }
    tex->SetFilterMode(kx::FilterMode::Bilinear);
    tex->Apply();
    return tex;
}

std::shared_ptr<kx::Texture> DotTexture() {
    // A radius of 0.9 leaves a margin of 1.6 pixels, so the soft edge is not cut off by the
    // texture's border.
    return ShapeTexture([](float u, float v) { return 0.9f - std::sqrt(u * u + v * v); }, 0.5f, 0.3f);
}

// Four thin rays about a round core.
std::shared_ptr<kx::Texture> SparkleTexture() {
    return ShapeTexture(
        [](float u, float v) {
            // The curve where the two roots add up to 1 reaches the border on the axes and bends
            // sharply inward between them: (0.5, 0) gives 0.29, well inside, but (0.5, 0.1) gives
            // -0.02, already outside. It is not a true distance, only positive inside and negative
            // outside.
            const float rays = 1.0f - (std::sqrt(std::fabs(u)) + std::sqrt(std::fabs(v)));
            const float core = 0.38f - std::sqrt(u * u + v * v);
            // The larger of two such values is the union of the shapes. On the diagonals the rays
            // reach only 0.35 from the centre, so there the core's 0.38 forms the outline.
            return std::max(rays, core);
        },
        0.45f, 0.18f);
}

// A five-pointed star, point up.
std::shared_ptr<kx::Texture> StarTexture() {
    return ShapeTexture(
        [](float u, float v) {
            const float r = std::sqrt(u * u + v * v);
            // The arguments are swapped on purpose, which measures the angle from +v instead of
            // +u. Dropping the sign later is harmless because the star is its own mirror image
            // left to right.
            const float a = std::atan2(u, v);  // 0 at the top
            const float sector = 6.2831853f / 5.0f;
            float w = std::fmod(std::fabs(a), sector) / sector;  // 0 at a point, 0.5 between
            w = std::fabs(w - 0.5f) * 2.0f;                      // 1 at a point, 0 between
            // The edge lies at radius 0.92 on a point and 0.42 between points. Halfway, 18 degrees
            // from a point, w is 0.5 and the edge 0.545 rather than 0.67: the square hollows the
            // sides and makes the points slender.
            const float edge = 0.42f + 0.5f * w * w;
            return (edge - r) * 1.2f;
        },
        0.45f, 0.25f);
}

// A paper strip twice as wide as high.
std::shared_ptr<kx::Texture> ConfettiTexture() {
    // The smaller of the two values is the overlap of an upright and a level strip, a rectangle
    // with half sizes 0.9 and 0.45. The texture stays square, with clear space above and below the
    // paper.
    return ShapeTexture([](float u, float v) { return std::min(0.9f - std::fabs(u), 0.45f - std::fabs(v)); }, 0.6f,
                        0.12f);
}

// A rounded pip (a cartridge seen from the side) with a shine down its middle.
std::shared_ptr<kx::Sprite> PipSprite() {
    constexpr int n = 32;
    auto tex = std::make_shared<kx::Texture>(n, n);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const float dx = std::abs((static_cast<float>(x) + 0.5f) / n * 2 - 1);
            const float dy = std::abs((static_cast<float>(y) + 0.5f) / n * 2 - 1);
            const float qx = std::max(dx - 0.35f, 0.0f), qy = std::max(dy - 0.75f, 0.0f);
            // Distance to a rounded box, negative inside, the opposite sign to ShapeTexture's
            // functions; hence the minus in the alpha ramp below. The inner box of 0.35 by 0.75
            // grown by 0.22 gives half sizes of 0.57 and 0.97.
            const float d = std::sqrt(qx * qx + qy * qy) - 0.22f;
            const float a = std::clamp(0.5f - d * n * 0.5f, 0.0f, 1.0f);
            float k = dx < 0.15f && dy < 0.6f ? 1.0f : 0.85f;
            // Set after the shine so that it wins wherever both could apply. It also colours the
            // transparent pixels outside, which keeps light tones out of the filtered edge.
            if (d > -0.12f) k = 0.55f;  // a dark rim
            tex->SetPixel(x, y, Color(k, k, k, a));
        }
    }
    tex->SetFilterMode(kx::FilterMode::Bilinear);
    tex->Apply();
    // 32 pixels at 100 to the unit make the pip's square 0.32 units wide.
    return kx::Sprite::Create(tex, 100);
}

std::shared_ptr<kx::Material> FixedToon(const char* name, Color toon, Color shadow) {
    auto m = kx::Material::Create(kx::ShaderKind::Toon);
    m->name = name;
    // White is neutral as a factor; the brass and the greys are in the vertex colours of the
    // meshes.
    m->SetColor(kx::ShaderProperty::Color, Color(1.0f));
    m->SetColor(kx::ShaderProperty::ToonColor, toon);
    m->SetColor(kx::ShaderProperty::ShadowColor, shadow);
    return m;
}

// Stacked along y with small overlaps so that no gap shows: the case ends at -0.07, the rim runs
// from -0.0675 to -0.0925, and the primer reaches -0.1, which leaves 0.0075 of it standing out
// below the rim.
std::shared_ptr<kx::Mesh> ShellMesh(Color brass) {
    MeshBuilder b;
    b.AddCylinder(0.045f, 0.16f, 12, MeshBuilder::TRS({0, 0.01f, 0}), brass);
    b.AddCylinder(0.052f, 0.025f, 12, MeshBuilder::TRS({0, -0.08f, 0}), Scale(brass, 0.8f));
    b.AddCylinder(0.02f, 0.03f, 8, MeshBuilder::TRS({0, -0.085f, 0}), Scale(brass, 0.55f));  // primer
    return b.Build("Shell");
}

// A hash of a position, the same for vertices that meet at a seam.
float Jitter(Vector3 p, std::uint32_t salt) {
    // Rounding to thousandths makes positions that differ only by float noise hash alike, as 0.24
    // and 0.2400001 both become 240. The cast through a signed integer keeps negative coordinates
    // well defined before they wrap to unsigned.
    auto q = [](float v) { return static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(v * 1000.0f))); };
    std::uint32_t h = q(p.x) * 73856093u ^ q(p.y) * 19349663u ^ q(p.z) * 83492791u ^ salt;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // The low 16 bits give a value from 0 to 1, both ends included. A different salt gives an
    // unrelated value for the same position.
    return static_cast<float>(h & 0xffffu) / 65535.0f;
}

// A low sphere pushed in and out at its corners, drawn with flat faces of slightly different greys.
std::shared_ptr<kx::Mesh> StoneMesh(float radius, Color grey) {
    const auto sphere = MeshBuilder::Sphere(radius, 5, 8);
    auto mesh = std::make_shared<kx::Mesh>("Stone");
    const auto& src = *sphere;
    std::vector<Vector3> moved(src.positions.size());
    for (size_t i = 0; i < src.positions.size(); ++i) {
        const Vector3 p = src.positions[i];
        // Each vertex moves along its own ray from the centre, to between 0.8 and 1.08 of its
        // radius. The factor depends on position alone, so duplicates along the sphere's seam move
        // together and the stone stays closed.
        moved[i] = p * (0.8f + 0.28f * Jitter(p, 0x51u));
    }
    for (size_t t = 0; t + 2 < src.indices.size(); t += 3) {
        const Vector3 a = moved[src.indices[t]], b = moved[src.indices[t + 1]], c = moved[src.indices[t + 2]];
        Vector3 n = glm::cross(b - a, c - a);
        // Such a triangle has next to no area, and normalizing its normal would divide by about
        // zero.
        if (glm::length(n) < 1e-9f) continue;  // the poles' slivers
        n = glm::normalize(n);
        // The sum of the corners points from the stone's centre towards the face, so a negative
        // dot means the normal looks inward. Only the normal is turned; the corner order stays.
        if (glm::dot(n, a + b + c) < 0) n = -n;
        // Hashing the sum gives all three corners one shade, between 0.86 and 1.08 of the grey.
        const Color shade = Scale(grey, 0.86f + 0.22f * Jitter(a + b + c, 0x7au));
        // Corners are not shared between faces: each needs its own normal and colour for the faces
        // to look flat.
        for (const Vector3& p : {a, b, c}) {
            mesh->positions.push_back(p);
            mesh->normals.push_back(n);
            mesh->uvs.emplace_back(0.5f, 0.5f);
            mesh->colors.push_back(WithAlpha(shade, 1));
            mesh->indices.push_back(static_cast<std::uint32_t>(mesh->positions.size() - 1));
        }
    }
    mesh->MarkChanged();
    return mesh;
}

// Settings of one burst; pairs hold the low and high end of a range. The designated initializers
// below must follow this member order, and they may leave out the last three, which then give a
// burst in all directions from a small spot.
struct BurstLook {
    int count;
    Vector2 lifetime, speed, size;
    float endSize;
    Color start, end;
    Vector3 gravity;
    float drag;
    float spread = 180.0f;
    float emitRadius = 0.05f;
    Vector3 direction{0, 1, 0};
};

kx::ParticleBurst* AddBurst(kx::GameObject& go, const BurstLook& look, std::shared_ptr<kx::Texture> texture) {
    auto* b = go.AddComponent<kx::ParticleBurst>();
    b->burstCount = look.count;
    // Room for exactly one burst's particles.
    b->maxParticles = look.count;
    b->lifetime = look.lifetime;
    b->speed = look.speed;
    b->startSize = look.size;
    b->endSizeFactor = look.endSize;
    b->startColor = look.start;
    b->endColor = look.end;
    b->gravity = look.gravity;
    b->drag = look.drag;
    b->spreadAngle = look.spread;
    b->emitRadius = look.emitRadius;
    b->direction = look.direction;
    b->playOnEnable = false;  // BurstOnShow plays it
    b->blend = kx::BlendMode::Alpha;
    b->texture = std::move(texture);
    // Higher than the pips' 20.
    b->sortingOrder = 30;
    return b;
}

void AddBurstTemplate(kx::TemplateLibrary& library, std::string_view name, BurstLook look,
                      std::shared_ptr<kx::Texture> texture) {
    // The factory keeps name as a view, so its characters must outlive the template; the callers
    // pass class constants. look and texture are held by copy.
    library.Add(kx::Template(std::string(name), [name, look, texture](kx::Transform* parent) {
        kx::GameObject* root = kx::GameObject::Create(std::string(name), parent);
        auto* show = root->AddComponent<BurstOnShow>();
        show->bursts.push_back(AddBurst(*root, look, texture));
        return root;
    }));
}

}  // namespace

void RunEffectsTemplates::Register(kx::TemplateLibrary& library, const Rooms& rooms) {
    // A colour missing from the palette is no error, the fallback stands in. This lambda refers to
    // rooms, so it is called here and not inside a factory.
    const auto fixed = [&rooms](std::string_view name, Color fallback) {
        return rooms.FixedColor(name).value_or(fallback);
    };
    const Color brass = fixed("brass", {0.94f, 0.73f, 0.28f, 1});
    const Color ammo = fixed("bullet", {0.18f, 0.62f, 0.40f, 1});
    const Color gold = fixed("coin", {1.0f, 0.76f, 0.18f, 1});
    const Color starGold = fixed("star", {1.0f, 0.85f, 0.08f, 1});
    const Color pink = fixed("jumper", {0.92f, 0.25f, 0.56f, 1});
    const Color orange = fixed("exit", {1.0f, 0.62f, 0.23f, 1});

    auto shellMesh = ShellMesh(brass);
    auto shellMat = FixedToon("fx_shell", {0.93f, 0.70f, 0.45f, 1}, {0.85f, 0.75f, 0.85f, 1});
    library.Add(kx::Template(std::string(kShell), [shellMesh, shellMat](kx::Transform* parent) {
        kx::GameObject* root = kx::GameObject::Create(std::string(kShell), parent);
        root->AddComponent<kx::MeshRenderer>(shellMesh, shellMat);
        return root;
    }));

    auto stoneMesh = StoneMesh(kStoneRadius, {0.50f, 0.47f, 0.46f, 1});
    auto stoneMat = FixedToon("fx_stone", {0.72f, 0.72f, 0.80f, 1}, {0.78f, 0.76f, 0.88f, 1});
    library.Add(kx::Template(std::string(kStone), [stoneMesh, stoneMat](kx::Transform* parent) {
        kx::GameObject* root = kx::GameObject::Create(std::string(kStone), parent);
        root->SetLayer(kStoneLayer);
        root->AddComponent<kx::MeshRenderer>(stoneMesh, stoneMat);
        auto* rb = root->AddComponent<kx::Rigidbody>();
        rb->SetMass(kStoneMass);
        // Kinematic from the start, so gravity and hits do not move a stone until this is switched
        // off.
        rb->SetKinematic(true);
        // The circle has the radius of the sphere before its corners were moved, so drawn corners
        // lie between 0.8 and 1.08 of it.
        root->AddComponent<kx::CircleCollider>(kStoneRadius);
        return root;
    }));

    auto dot = DotTexture();
    auto sparkle = SparkleTexture();
    auto star = StarTexture();
    auto paper = ConfettiTexture();

    // The end colour has alpha 0, so the dots fade out while they shrink: one that starts at 0.38
    // ends at 0.114.
    AddBurstTemplate(library, kBulletsFx,
                     {.count = 22,
                      .lifetime = {0.45f, 0.8f},
                      .speed = {2.5f, 6.0f},
                      .size = {0.22f, 0.38f},
                      .endSize = 0.3f,
                      .start = brass,
                      .end = WithAlpha(Scale(brass, 0.8f), 0.0f),
                      .gravity = {0, -5, 0},
                      .drag = 2.5f},
                     dot);
    AddBurstTemplate(library, kCoinsFx,
                     {.count = 18,
                      .lifetime = {0.45f, 0.8f},
                      .speed = {1.5f, 4.5f},
                      .size = {0.36f, 0.6f},
                      .endSize = 0.25f,
                      .start = gold,
                      .end = WithAlpha(Scale(orange, 0.95f), 0.0f),
                      .gravity = {0, -2.5f, 0},
                      .drag = 2.0f},
                     sparkle);
    // The fullest of the three single bursts: the most particles, the fastest and the longest
    // lived.
    AddBurstTemplate(library, kStarFx,
                     {.count = 26,
                      .lifetime = {0.6f, 1.1f},
                      .speed = {2.5f, 7.0f},
                      .size = {0.36f, 0.66f},
                      .endSize = 0.35f,
                      .start = starGold,
                      .end = WithAlpha(orange, 0.0f),
                      .gravity = {0, -3, 0},
                      .drag = 1.8f},
                     star);

    const std::array<Color, 6> confettiColors{pink,     ammo,   Color(0.20f, 0.45f, 0.95f, 1),
                                              starGold, orange, Color(0.56f, 0.30f, 0.86f, 1)};
    library.Add(kx::Template(std::string(kConfetti), [confettiColors, paper](kx::Transform* parent) {
        constexpr int kEmitters = 8;
        kx::GameObject* root = kx::GameObject::Create(std::string(kConfetti), parent);
        auto* show = root->AddComponent<BurstOnShow>();
        for (int i = 0; i < kEmitters; ++i) {
            kx::GameObject* go = kx::GameObject::Create("Confetti", &root->transform());
            // Puts each emitter in the middle of one of eight equal slices, so the row is centred
            // on the root: i = 0 lies at -0.4375 of the width and i = 7 at +0.4375.
            const float x = kConfettiWidth * ((static_cast<float>(i) + 0.5f) / kEmitters - 0.5f);
            go->transform().SetLocalPosition({x, 0, -0.5f});
            // Six colours for eight emitters: the last two start over with pink and ammo.
            const Color c = confettiColors[static_cast<size_t>(i) % confettiColors.size()];
            // A spread of 30 about the default upward direction throws the paper up before gravity
            // brings it down. The end alpha of 0.3 keeps it visible to the end of its life. In
            // all, 8 emitters of 16 make 128 pieces.
            show->bursts.push_back(AddBurst(*go,
                                            {.count = 16,
                                             .lifetime = {1.8f, 2.8f},
                                             .speed = {4.0f, 8.0f},
                                             .size = {0.22f, 0.34f},
                                             .endSize = 0.85f,
                                             .start = c,
                                             .end = WithAlpha(c, 0.3f),
                                             .gravity = {0, -6, 0},
                                             .drag = 1.0f,
                                             .spread = 30.0f,
                                             .emitRadius = 0.4f},
                                            paper));
        }
        return root;
    }));

    auto pip = PipSprite();
    library.Add(kx::Template(std::string(kPips), [pip, brass](kx::Transform* parent) {
        kx::GameObject* root = kx::GameObject::Create(std::string(kPips), parent);
        auto* row = root->AddComponent<GameBulletsScript>();
        // Set before the loop, because each pip takes its first colour from it.
        row->colorOn = brass;
        for (int i = 0; i < kPipCount; ++i) {
            kx::GameObject* go = kx::GameObject::Create("Pip", &root->transform());
            // Centres the row on the root for odd and even counts alike: four pips would stand at
            // -1.5, -0.5, 0.5 and 1.5 spacings.
            const float x = kPipSpacing * (static_cast<float>(i) - 0.5f * static_cast<float>(kPipCount - 1));
            go->transform().SetLocalPosition({x, 0, 0});
            go->transform().SetLocalScale({0.85f, 0.85f, 1});
            auto* sr = go->AddComponent<kx::SpriteRenderer>(pip);
            sr->color = row->colorOn;
            sr->sortingOrder = 20;
            // Added in order of rising x, so an index in bullets is also the pip's place in the
            // row.
            row->bullets.push_back(sr);
        }
        return root;
    }));
}

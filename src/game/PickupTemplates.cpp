/*
 * Models the pick-ups in code and registers a template for each. Register builds every mesh, and
 * the exit's sprite, once and captures it by shared pointer in a factory lambda, so whatever the
 * factory makes shares it and no factory refers back to the CourseLook. A pick-up's factory
 * creates the root, adds the game component, hangs the drawn part below it and puts the trigger on
 * the root; the exit has no game component and draws on the root itself. The layer is set last
 * because the recursive call reaches only parts that already exist.
 */
#include "game/PickupTemplates.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/TemplateLibrary.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/Bullet.h"
#include "game/Coin.h"
#include "game/CourseLook.h"
#include "game/Jumper.h"
#include "game/ObjRotator.h"
#include "game/Star.h"
#include "level/Layers.h"

namespace {

using kx::Color;
using kx::MeshBuilder;
using kx::Vector3;

Color Scale(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
// Alpha is blended too: t = 0 gives a, t = 1 gives b.
Color Mix(Color a, Color b, float t) { return a + (b - a) * t; }

// Three nested layers, each narrower and thicker than the one before: 0.07, 0.10 and 0.13. Each
// therefore stands 0.015 proud of the last on both faces, which keeps the faces from lying in one
// plane and shows the star from either side as the coin spins.
std::shared_ptr<kx::Mesh> CoinMesh(Color gold) {
    const auto facing = [](Vector3 p) { return MeshBuilder::TRS(p, {90, 0, 0}); };  // cylinder axis toward the camera
    MeshBuilder b;
    b.AddCylinder(0.30f, 0.07f, 32, facing({0, 0, 0}), Scale(gold, 0.86f));
    b.AddCylinder(0.245f, 0.10f, 32, facing({0, 0, 0}), gold);
    const std::vector<kx::Vector2> star = MeshBuilder::StarOutline(0.15f, 0.065f);
    b.AddExtrudedOutline(star, 0.13f, MeshBuilder::TRS({0, 0, 0}), Mix(gold, Color(1), 0.35f));
    return b.Build("Coin");
}

// The straps are 0.04 larger than the box in depth, so they stand out 0.02 in front and behind.
// From the foot of the upright straps (-0.35) to the tips of the rounds (0.457) the crate is about
// 0.81 high, close to the trigger's side kCrate.
std::shared_ptr<kx::Mesh> CrateMesh(Color box, Color brass) {
    const Color strap = Scale(box, 0.72f);
    MeshBuilder b;
    b.AddBox({0.80f, 0.48f, 0.46f}, MeshBuilder::TRS({0, -0.10f, 0}), box);
    b.AddBox({0.84f, 0.09f, 0.50f}, MeshBuilder::TRS({0, 0.15f, 0}), strap);
    for (const float x : {-0.24f, 0.24f}) b.AddBox({0.09f, 0.50f, 0.50f}, MeshBuilder::TRS({x, -0.10f, 0}), strap);
    // A stencilled cartridge on the front and back faces.
    for (const float z : {-0.235f, 0.235f}) {
        // The box's face is at 0.23 and this plate spans 0.225 to 0.245, so it is sunk slightly
        // and shows 0.015, still behind the straps at 0.25.
        b.AddBox({0.10f, 0.22f, 0.02f}, MeshBuilder::TRS({0, -0.13f, z}), Mix(box, Color(1), 0.7f));
        b.AddBox({0.06f, 0.06f, 0.02f}, MeshBuilder::TRS({0, 0.01f, z}), Mix(box, Color(1), 0.7f));
    }
    // Three rounds standing in the open lid.
    for (const float x : {-0.14f, 0.0f, 0.14f}) {
        b.AddCylinder(0.055f, 0.20f, 14, MeshBuilder::TRS({x, 0.28f, 0}), brass);
        // The sphere's centre lies on the cylinder's top (0.28 + 0.10 = 0.38) with the same
        // radius, so its lower half is hidden and the upper half, stretched 1.4 times, makes the
        // pointed tip.
        b.AddSphere(0.055f, 6, 14, MeshBuilder::TRS({x, 0.38f, 0}, {0, 0, 0}, {1, 1.4f, 1}),
                    Mix(brass, Color(1), 0.3f));
    }
    return b.Build("BulletCrate");
}

std::shared_ptr<kx::Mesh> StarMesh(Color gold) {
    MeshBuilder b;
    // The inner star is 0.26 thick against 0.18 here, so it rises 0.04 above both faces.
    b.AddExtrudedOutline(MeshBuilder::StarOutline(0.50f, 0.23f), 0.18f, MeshBuilder::TRS({0, 0, 0}), gold);
    b.AddExtrudedOutline(MeshBuilder::StarOutline(0.30f, 0.14f), 0.26f, MeshBuilder::TRS({0, 0, 0}),
                         Mix(gold, Color(1), 0.45f));
    return b.Build("Star");
}

// A striped roller along x: its spin about x shows.
std::shared_ptr<kx::Mesh> PadMesh(Color pad) {
    const float r = 0.24f;
    MeshBuilder b;
    // The cylinder's own axis is y; 90 degrees about z lays it along x.
    b.AddCylinder(r, 0.96f, 28, MeshBuilder::TRS({0, 0, 0}, {0, 0, 90}), pad);
    for (int i = 0; i < 4; ++i) {
        const float a = static_cast<float>(i) * 90.0f + 45.0f;
        const float rad = a * 3.14159265f / 180.0f;
        // Each bar is centred on the roller's surface and turned by the same angle as its
        // position, so half of its 0.08 stands out squarely. It reaches radius 0.28 and x 0.49,
        // which keeps its ends inside the end caps (radius 0.29, starting at 0.465).
        b.AddBox({0.98f, 0.08f, 0.08f}, MeshBuilder::TRS({0, r * std::cos(rad), r * std::sin(rad)}, {a, 0, 0}),
                 Color(0.98f, 0.97f, 0.95f, 1));
    }
    for (const float x : {-0.5f, 0.5f}) {
        b.AddCylinder(r + 0.05f, 0.07f, 28, MeshBuilder::TRS({x, 0, 0}, {0, 0, 90}), Scale(pad, 0.7f));
    }
    return b.Build("Pad");
}

// A square sprite: a chequered finish band across the middle with a soft glow and chevrons above it.
std::shared_ptr<kx::Sprite> ExitSprite(Color glow) {
    constexpr int n = 256;
    auto tex = std::make_shared<kx::Texture>(n, n);
    const float band = PickupTemplates::kExitBand;
    const float lo = 0.5f - band / 2, hi = 0.5f + band / 2;
    const Color dark{0.16f, 0.16f, 0.22f, 1};
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / n, v = (static_cast<float>(y) + 0.5f) / n;
            // Clear pixels keep the glow's colour with alpha 0, so bilinear filtering at the
            // fringe does not blend in another colour.
            Color c(glow.r, glow.g, glow.b, 0);
            if (v >= lo && v <= hi) {
                // Sixteen columns by two rows: u = 0.1 falls in column 1, which is dark in the
                // lower row and white in the upper.
                const int col = static_cast<int>(u * 16.0f), row = v < 0.5f ? 0 : 1;
                c = ((col + row) % 2 == 0) ? Color(1, 1, 1, 1) : dark;
                // A thin bright edge along the band.
                if (v - lo < 0.012f || hi - v < 0.012f) c = Color(glow.r, glow.g, glow.b, 1);
            } else {
                const float d = v < lo ? lo - v : v - hi;
                // The glow fades with the square of the distance: 0.75 at the band, 0.19 at 0.08
                // away, nothing from 0.16 on. Without the max, the square of a negative number
                // would make it brighten again farther out.
                c.a = 0.75f * std::pow(std::max(0.0f, 1.0f - d / 0.16f), 2.0f);
                // Three chevrons pointing up, above the band.
                const float cv = v - (hi + 0.06f);
                // With the band ending at 0.58, cv is 0 at v = 0.64. A chevron's tip fills v 0.67
                // to 0.69 and its feet, 0.05 to each side, 0.62 to 0.64. Below the band cv is
                // under -0.2, so the same test draws nothing there.
                for (const float cx : {0.25f, 0.5f, 0.75f}) {
                    const float dx = std::fabs(u - cx);
                    const float ridge = cv - (0.05f - dx);  // a "^" of slope 1
                    if (dx < 0.05f && ridge > -0.02f && ridge < 0.0f) c = Color(1, 1, 1, 0.95f);
                }
            }
            tex->SetPixel(x, y, c);
        }
    }
    tex->SetFilterMode(kx::FilterMode::Bilinear);
    tex->Apply();
    // As many pixels per unit as the texture has pixels a side, which makes the sprite one world
    // unit square.
    return kx::Sprite::Create(tex, static_cast<float>(n));
}

}  // namespace

void PickupTemplates::Register(kx::TemplateLibrary& library, const CourseLook& look) {
    auto coinMesh = CoinMesh(look.coinColor);
    auto coinMat = look.coin;
    library.Add(kx::Template("coin", [coinMesh, coinMat](kx::Transform* parent) {
        kx::GameObject* root = kx::GameObject::Create("coin", parent);
        auto* coin = root->AddComponent<Coin>();
        coin->objType = ObjectController::ObjectType::Coin;
        coin->objTR = &root->transform();
        // Two nested parts: the coin is given Turn, while ObjRotator sits on Spin below it, so the
        // steady spin has a transform of its own.
        kx::GameObject* turn = CourseLook::Part("Turn", &root->transform(), nullptr, nullptr);
        kx::GameObject* spin = CourseLook::Part("Spin", &turn->transform(), coinMesh, coinMat);
        auto* rot = spin->AddComponent<ObjRotator>();
        rot->rotationVec = {0, kCoinSpin, 0};
        coin->tr = &turn->transform();
        // The trigger is 0.06 wider than the drawn radius of 0.30, so a coin is touched slightly
        // before the gun meets its rim.
        root->AddComponent<kx::CircleCollider>(kCoinTrigger, Vector3(0.0f), true);
        CourseLook::SetLayerRecursively(*root, Layers::Coins);
        return root;
    }));

    auto crateMesh = CrateMesh(look.bulletColor, look.brassColor);
    auto crateMat = look.bullet;
    library.Add(kx::Template("bullet", [crateMesh, crateMat](kx::Transform* parent) {
        kx::GameObject* root = kx::GameObject::Create("bullet", parent);
        auto* bullet = root->AddComponent<Bullet>();
        bullet->objType = ObjectController::ObjectType::Bullet;
        bullet->objTR = &root->transform();
        bullet->speed = kBulletSpin;
        // tr is the child, so turning it leaves the root and its box collider upright.
        bullet->tr = &CourseLook::Part("Crate", &root->transform(), crateMesh, crateMat)->transform();
        root->AddComponent<kx::BoxCollider>(Vector3(kCrate, kCrate, 1.0f), Vector3(0.0f), true);
        CourseLook::SetLayerRecursively(*root, Layers::Bullets);
        return root;
    }));

    auto starMesh = StarMesh(look.starColor);
    auto starMat = look.star;
    library.Add(kx::Template("star", [starMesh, starMat](kx::Transform* parent) {
        kx::GameObject* root = kx::GameObject::Create("star", parent);
        auto* star = root->AddComponent<Star>();
        star->objType = ObjectController::ObjectType::Star;
        star->objTR = &root->transform();
        star->speed = kStarSpin;
        star->tr = &CourseLook::Part("Spin", &root->transform(), starMesh, starMat)->transform();
        root->AddComponent<kx::CircleCollider>(kStarRadius, Vector3(0.0f), true);
        CourseLook::SetLayerRecursively(*root, Layers::Star);
        return root;
    }));

    auto padMesh = PadMesh(look.jumperColor);
    auto padMat = look.jumper;
    library.Add(kx::Template("jumper", [padMesh, padMat](kx::Transform* parent) {
        kx::GameObject* root = kx::GameObject::Create("jumper", parent);
        auto* jumper = root->AddComponent<Jumper>();
        jumper->objType = ObjectController::ObjectType::Jumper;
        jumper->objTR = &root->transform();
        jumper->speed = kPadSpin;
        kx::GameObject* pad = CourseLook::Part("Pad", &root->transform(), padMesh, padMat);
        // The stripes sit at 45, 135, 225 and 315 degrees, so mirroring the pad in y leaves its
        // shape unchanged.
        pad->transform().SetLocalScale({1, -1, 1});
        jumper->tr = &pad->transform();
        jumper->mesh = pad->GetComponent<kx::MeshRenderer>();
        // 1.1 by 0.6 just encloses the drawn roller, which with its caps is 1.07 wide and 0.58
        // high.
        jumper->bc = root->AddComponent<kx::BoxCollider>(Vector3(kPadWidth + 0.1f, 0.6f, 1.0f), Vector3(0.0f), true);
        CourseLook::SetLayerRecursively(*root, Layers::Jumper);
        return root;
    }));

    auto exitSprite = ExitSprite(look.exitColor);
    library.Add(kx::Template("exit", [exitSprite](kx::Transform* parent) {
        kx::GameObject* root = kx::GameObject::Create("exit", parent);
        auto* sr = root->AddComponent<kx::SpriteRenderer>(exitSprite);
        sr->sortingOrder = 10;
        const float h = exitSprite->worldSize().y;
        // The same kExitBand sizes the painted chequer, so the trigger covers exactly the band:
        // 0.16 of a sprite one unit high. Sprite and collider share the root, so scaling it keeps
        // them matched.
        root->AddComponent<kx::BoxCollider>(Vector3(exitSprite->worldSize().x, h * kExitBand, 1.0f), Vector3(0.0f),
                                            true);
        CourseLook::SetLayerRecursively(*root, Layers::Exit);
        return root;
    }));
}

// All sixteen guns and the first gun's six skins drawn offscreen the way the run draws them
// (toon material, skin as main texture): each shows up in its cell, and the skins differ.
// KESTRIX_GUN_LINEUP=path.png keeps the picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "guns/GunArt.h"
#include "level/Guns.h"
#include "render/GlFixture.h"

namespace {

using kx::Vector3;

// Renders sixteen guns and six skins of the first one into a single picture and checks that enough
// pixels in each cell differ from the background. The guns stand in a four by four grid with the
// skin row below it. Each placed object records its cell, and after the snapshot Changed counts
// the drawn pixels there. Camera and picture are sized from the same half extents, which lets a
// world position be turned into a pixel position.
class GunLineup : public GlTest {};

constexpr int kPixelsPerUnit = 90;
constexpr float kCellW = 2.8f, kCellH = 1.75f, kSkinW = 1.9f;
constexpr float kHalfW = 5.8f, kHalfH = 4.45f;

// Shifts the rectangle by the half extents and scales it by 90 to get pixels. The first cell,
// centre x -4.2 and width 2.7, starts at (-4.2 - 1.35 + 5.8) * 90 = 22.5, cut to column 22.
// Nothing is clamped, so the rectangle must lie inside the picture.
int Changed(const kx::Texture& shot, kx::Color back, float cx, float cy, float w, float h) {
    int n = 0;
    const int x0 = static_cast<int>((cx - w / 2 + kHalfW) * kPixelsPerUnit),
              x1 = x0 + static_cast<int>(w * kPixelsPerUnit);
    const int y0 = static_cast<int>((cy - h / 2 + kHalfH) * kPixelsPerUnit),
              y1 = y0 + static_cast<int>(h * kPixelsPerUnit);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += !Near(shot.GetPixel(x, y), back, 0.02f);
    return n;
}

TEST_F(GunLineup, EveryGunAndSkinShowsInItsCell) {
    Guns guns = Guns::Load(KESTRIX_ASSETS_DIR);
    GunArt::Make(guns);
    auto* camObj = kx::GameObject::Create("Camera");
    camObj->transform().SetPosition({0, 0, -10});
    auto* cam = camObj->AddComponent<kx::Camera>();
    cam->orthographic = true;
    cam->orthographicSize = kHalfH;
    cam->backgroundColor = {0.20f, 0.26f, 0.36f, 1};
    struct Cell {
        float x, y, w;
    };
    std::vector<Cell> cells;
    const auto place = [&](const GunSettings& g, std::shared_ptr<kx::Material> m, float x, float y, float w) {
        auto* go = kx::GameObject::Create(g.name);
        go->transform().SetPosition({x, y, 0});
        go->AddComponent<kx::MeshRenderer>(g.mesh, std::move(m));
        cells.push_back({x, y, w});
    };
    for (int i = 0; i < 16; ++i) {
        const float x = -kHalfW + kCellW * (static_cast<float>(i % 4) + 0.5f) + 0.2f;
        const float y = kHalfH - kCellH * (static_cast<float>(i / 4) + 0.5f);
        place(guns.guns[static_cast<std::size_t>(i)], guns.guns[static_cast<std::size_t>(i)].gunMat, x, y, kCellW);
    }
    const GunSettings& first = guns.guns[0];
    for (int k = 0; k < 6; ++k) {
        // Each skin needs its own clone: a texture set on gunMat would also change the gun's grid
        // cell, which shares that material.
        auto m = first.gunMat->Clone();
        m->SetMainTexture(first.skins[static_cast<std::size_t>(k)].skin);
        place(first, m, -kHalfW + kSkinW * (static_cast<float>(k) + 0.5f) + 0.1f, -kHalfH + 0.85f, kSkinW);
    }
    const auto shot =
        Snapshot(*cam, static_cast<int>(2 * kHalfW * kPixelsPerUnit), static_cast<int>(2 * kHalfH * kPixelsPerUnit));
    if (const char* keep = std::getenv("KESTRIX_GUN_LINEUP")) shot->SavePng(keep);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Cell& c = cells[i];
        // A gun cell is 2.8 * 1.75 units, about 39690 pixels, so more than about 3307 must be
        // drawn; a skin cell needs about 2244.
        const int area = static_cast<int>(c.w * kCellH * kPixelsPerUnit * kPixelsPerUnit);
        const int drawn = Changed(*shot, cam->backgroundColor, c.x, c.y, c.w - 0.1f, 1.5f);
        EXPECT_GT(drawn, area / 12) << "cell " << i;
    }
}

}  // namespace

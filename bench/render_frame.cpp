// One rendered frame at 540x960 on whatever GL the machine has (Mesa's software rasterizer under
// SDL_VIDEODRIVER=offscreen): 300 toon meshes in 6 shared materials, the projected shadow, a
// looping particle burst, 20 world sprites, and a UI canvas of 60 elements (40 images, 20 text
// labels). Counters: draw calls, triangles and heap allocations per frame
// (must be 0 in steady state). The GPU work is finished with glFinish so the time is real.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/Projector.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/window/Window.h"
#include "support/AllocationCounter.h"
#include "support/BenchWindow.h"

namespace {

// A HUD-like canvas: 40 panels (every fourth a radial ring) and 20 labels, one of them counting.
kx::Text* BuildCanvas() {
    // Lays 40 panels and 20 labels under one root and returns the first label, the one
    // BM_RenderFrame rewrites before each step. BuildScene has to run first, since it begins with
    // Engine::Reset.
    kx::Canvas* canvas = kx::Canvas::Create("hud");
    kx::RectTransform* root = &kx::RectTransform::Of(canvas->gameObject());
    kx::Text* counter = nullptr;
    for (int i = 0; i < 40; ++i) {
        kx::RectTransform* rt = kx::RectTransform::Create("panel", root);
        // Five columns by eight rows in anchor fractions. The integer division i / 5 picks the
        // row: i = 7 is column 2, row 1, so x = 0.5 and y = 0.815.
        const float x = static_cast<float>(i % 5) / 5.0f + 0.1f, y = 1.0f - static_cast<float>(i / 5) / 8.0f - 0.06f;
        rt->SetAnchors({x, y}, {x, y});
        rt->SetSizeDelta({180, 90});
        auto* image = rt->gameObject().AddComponent<kx::Image>();
        image->SetColor({0.1f, 0.1f, 0.15f, 0.5f});
        // Ten of the 40 panels take this path, with fills from 0.3 at i = 0 to 0.84 at i = 36, so
        // no two rings are alike.
        if (i % 4 == 0) {
            image->SetType(kx::Image::Type::Filled);
            image->SetFillAmount(0.3f + 0.015f * static_cast<float>(i));
        }
    }
    for (int i = 0; i < 20; ++i) {
        kx::RectTransform* rt = kx::RectTransform::Create("label", root);
        // Four columns by five rows, from y = 0.3 down to 0.1, which puts the labels over the
        // lower panels.
        const float x = static_cast<float>(i % 4) / 4.0f + 0.125f, y = 0.3f - static_cast<float>(i / 4) * 0.05f;
        rt->SetAnchors({x, y}, {x, y});
        rt->SetSizeDelta({250, 70});
        auto* text = rt->gameObject().AddComponent<kx::Text>("Coins 1250");
        text->SetFontSize(44);
        if (i == 0) counter = text;
    }
    return counter;
}

// Google Benchmark may call the benchmark function several times while it settles the iteration
// count, so each call starts from a reset engine instead of adding to the last scene.
void BuildScene() {
    kx::Engine::Reset();
    kx::RenderSettings::fog = true;
    kx::RenderSettings::fogColor = {0.9f, 0.8f, 0.7f, 1};
    kx::RenderSettings::fogStartDistance = 8;
    kx::RenderSettings::fogEndDistance = 40;
    auto* cam = kx::GameObject::Create("cam")->AddComponent<kx::Camera>();
    cam->transform().SetPosition({0, 0, -12});
    cam->fieldOfView = 50;
    std::shared_ptr<kx::Material> mats[6];
    for (int i = 0; i < 6; ++i) {
        mats[i] = kx::Material::Create(kx::ShaderKind::Toon);
        mats[i]->SetColor("_Color",
                          {0.4f + 0.1f * static_cast<float>(i), 0.6f, 0.8f - 0.1f * static_cast<float>(i), 1});
    }
    std::shared_ptr<kx::Mesh> meshes[3] = {kx::MeshBuilder::Box({0.6f, 0.3f, 0.4f}),
                                           kx::MeshBuilder::Cylinder(0.25f, 0.08f, 24),
                                           kx::MeshBuilder::Sphere(0.25f, 8, 12)};
    // The mesh index is i % 3 and the material index i % 6, so each material always meets the same
    // mesh: six distinct pairs with 50 objects each. The grid is 10 columns by 30 rows; i = 299
    // lands at x = 2.45, y = 5.15, z = 3.
    for (int i = 0; i < 300; ++i) {
        auto* go = kx::GameObject::Create("m");
        go->transform().SetPosition({static_cast<float>(i % 10) * 0.55f - 2.5f,
                                     static_cast<float>(i / 10 % 30) * 0.35f - 5.0f, static_cast<float>(i % 3) * 1.5f});
        go->transform().SetLocalEulerAngles({static_cast<float>(i * 7), static_cast<float>(i * 13), 0});
        go->AddComponent<kx::MeshRenderer>(meshes[i % 3], mats[i % 6]);
    }
    auto wall = kx::Material::Create(kx::ShaderKind::Toon);
    kx::GameObject::Create("wall")->AddComponent<kx::MeshRenderer>(kx::MeshBuilder::Box({12, 24, 0.5f}), wall);
    auto* gun = kx::GameObject::Create("gun");
    gun->transform().SetPosition({0, 0, -1});
    auto* proj = gun->AddComponent<kx::Projector>();
    proj->material = kx::Material::Create(kx::ShaderKind::Shadow);
    proj->material->SetTexture("_ShadowTex", kx::Texture::Solid(8, 8, {1, 1, 1, 1}));
    // Half the wall's 0.5 depth in front of its centre, so the shadow falls on the wall's near
    // face, with the gun at z = -1 before it.
    proj->planePoint = {0, 0, -0.25f};
    auto* fx = kx::GameObject::Create("fx")->AddComponent<kx::ParticleBurst>();
    // Looping keeps particles alive through the measured frames. At 1/60 s a step, 0.3 s is 18
    // frames, so the 60 warm-up frames span three intervals.
    fx->loop = true;
    fx->loopInterval = 0.3f;
    fx->maxParticles = 128;
    auto sprite = kx::Sprite::Create(kx::Texture::Solid(16, 16, {1, 1, 1, 1}), 32);
    for (int i = 0; i < 20; ++i) {
        auto* go = kx::GameObject::Create("sprite");
        go->transform().SetPosition(
            {static_cast<float>(i % 5) * 0.6f - 1.2f, 4.0f + static_cast<float>(i / 5) * 0.5f, -2});
        go->AddComponent<kx::SpriteRenderer>(sprite)->color = {1, 0.8f, 0.2f, 0.9f};
    }
}

void BM_RenderFrame(benchmark::State& state) {
    // Opened before the renderer and declared outside the inner block, so the renderer is
    // destroyed while the window still exists.
    auto window = bench::OpenWindow(state);
    if (!window) return;
    {
        kx::RenderSystem renderer;
        BuildScene();
        kx::Text* counter = BuildCanvas();
        const char* values[] = {"Coins 1250", "Coins 1251"};  // a label that changes every frame
        for (int i = 0; i < 60; ++i) {                        // warm up: uploads, pools, glyphs
            counter->SetText(values[i % 2]);
            kx::Engine::Step(1.0f / 60.0f);
        }
        // Drains the GL work queued by the warm-up, which the first measured frame would otherwise
        // pay for.
        glFinish();
        const long long before = bench::allocations.load();
        long long frames = 0;
        for (auto _ : state) {
            // Warm-up ended on values[1] and frames starts at 0, so the text differs from the very
            // first measured frame. Both strings have the same length and were already drawn in
            // warm-up, so no new glyph is needed.
            counter->SetText(values[frames % 2]);
            kx::Engine::Step(1.0f / 60.0f);
            glFinish();
            window->SwapBuffers();
            ++frames;
        }
        const long long allocated = bench::allocations.load() - before;  // before touching the counters map
        state.counters["allocs_per_frame"] = static_cast<double>(allocated) / static_cast<double>(frames);
        // Draw calls and triangles come from the last frame alone, not an average, and are read
        // before the scene is reset.
        state.counters["draw_calls"] = renderer.lastFrame().drawCalls;
        state.counters["triangles"] = renderer.lastFrame().triangles;
        state.SetLabel(window->glDescription());
        // Reset here, inside the block, so the scene is torn down while the renderer and window
        // are still alive.
        kx::Engine::Reset();
    }
}
// Without UseRealTime, CPU time decides how many iterations fill the two seconds.
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();

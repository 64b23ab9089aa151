// One rendered frame at 540x960 on whatever GL the machine has (Mesa's software rasterizer under
// SDL_VIDEODRIVER=offscreen): 300 toon meshes in 6 shared materials, the projected shadow, a
// looping particle burst, 20 world sprites, and 60 screen-space quads through the overlay hook
// (a stand-in for the UI). Counters: draw calls, triangles and heap allocations per frame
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
#include "engine/render/ScreenOverlay.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/window/Window.h"
#include "support/AllocationCounter.h"

namespace {

struct Hud : kx::ScreenOverlay {
    void DrawOverlay(kx::SpriteBatch& batch, int w, int h) override {
        for (int i = 0; i < 60; ++i) {
            const float x = static_cast<float>(i % 6) * static_cast<float>(w) / 6.0f;
            const float y = static_cast<float>(h) - 40.0f - static_cast<float>(i / 6) * 30.0f;
            batch.DrawRect(nullptr, x + 4, y, static_cast<float>(w) / 6.0f - 8, 24, {0, 0, 1, 1},
                           {0.1f, 0.1f, 0.15f, 0.5f});
        }
    }
};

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
    proj->planePoint = {0, 0, -0.25f};
    auto* fx = kx::GameObject::Create("fx")->AddComponent<kx::ParticleBurst>();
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
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    kx::WindowSettings ws;
    ws.hidden = true;
    ws.vsync = false;
    std::string error;
    auto window = kx::Window::Open(ws, error);
    if (!window) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    {
        kx::RenderSystem renderer;
        BuildScene();
        Hud hud;
        kx::RenderSystem::AddOverlay(&hud);
        for (int i = 0; i < 60; ++i) kx::Engine::Step(1.0f / 60.0f);  // warm up: uploads, pools
        glFinish();
        const long long before = bench::allocations.load();
        long long frames = 0;
        for (auto _ : state) {
            kx::Engine::Step(1.0f / 60.0f);
            glFinish();
            window->SwapBuffers();
            ++frames;
        }
        const long long allocated = bench::allocations.load() - before;  // before touching the counters map
        state.counters["allocs_per_frame"] = static_cast<double>(allocated) / static_cast<double>(frames);
        state.counters["draw_calls"] = renderer.lastFrame().drawCalls;
        state.counters["triangles"] = renderer.lastFrame().triangles;
        state.SetLabel(window->glDescription());
        kx::RenderSystem::RemoveOverlay(&hud);
        kx::Engine::Reset();
    }
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();

// Frames of the "ui-test" scene stepped headless, each one laid out, hit-tested and drawn into a
// sprite batch (without a GL context the batch drops the quads at flush, after all CPU work):
// time per frame and heap allocations per frame in steady state (must be 0), with the UI at rest
// and with a finger held down and sliding over the buttons.
#include <benchmark/benchmark.h>

#include <cmath>

#include "app/scenes/UiTestScene.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteBatch.h"
#include "engine/ui/Canvas.h"
#include "engine/window/Screen.h"
#include "support/AllocationCounter.h"

namespace {

struct UiFrame {
    kx::SpriteBatch batch{4096};

    void Step(float dt = 1.0f / 60.0f) {
        kx::Engine::Step(dt);
        const int w = kx::Screen::width(), h = kx::Screen::height();
        batch.Begin(kx::SpriteBatch::PixelProjection(static_cast<float>(w), static_cast<float>(h)),
                    kx::Screen::viewport());
        for (kx::Canvas* c : kx::Canvas::active()) c->DrawOverlay(batch, w, h);
        batch.End();
    }
};

void Load() {
    kx::Engine::Reset();
    kestrix::RegisterUiTestScene();
    kx::SceneManager::LoadScene(kestrix::kUiTestSceneName);
}

void BM_UiFrameAtRest(benchmark::State& state) {
    Load();
    UiFrame frame;
    for (int i = 0; i < 240; ++i) frame.Step();  // warm up: fonts, atlas, layouts and pools are made
    const long long before = bench::allocations.load();
    long long frames = 0;
    for (auto _ : state) {
        frame.Step();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::allocations.load() - before) / static_cast<double>(frames);
    state.counters["elements"] =
        static_cast<double>(kx::Canvas::active().empty() ? 0 : kx::Canvas::active()[0]->elements().size());
    kx::Engine::Reset();
}
BENCHMARK(BM_UiFrameAtRest)->Unit(benchmark::kMicrosecond);

void BM_UiFrameFingerSliding(benchmark::State& state) {
    Load();
    UiFrame frame;
    // Viewport pixels: the buttons sit around the middle of the 540 x 960 headless screen.
    const float x = 0.5f * static_cast<float>(kx::Screen::width());
    const float y = 0.5f * static_cast<float>(kx::Screen::height());
    kx::Input::Simulate::TouchDown(0, {x, y});
    for (int i = 0; i < 240; ++i) {
        kx::Input::Simulate::TouchMove(0, {x, y + 80.0f * std::sin(static_cast<float>(i) * 0.1f)});
        frame.Step();
    }
    const long long before = bench::allocations.load();
    long long frames = 0;
    for (auto _ : state) {
        kx::Input::Simulate::TouchMove(0, {x, y + 80.0f * std::sin(static_cast<float>(frames) * 0.1f)});
        frame.Step();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::allocations.load() - before) / static_cast<double>(frames);
    kx::Input::Simulate::TouchUp(0);
    kx::Engine::Reset();
}
BENCHMARK(BM_UiFrameFingerSliding)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

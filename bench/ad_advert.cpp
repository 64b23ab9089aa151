// The desktop advert frame by frame: its timing and input alone (headless), and drawn at 540x960
// on whatever GL the machine has (Mesa's software rasterizer under SDL_VIDEODRIVER=offscreen).
// The advert loops over its whole timeline (reopened when it closes itself), so every text size
// and every part of the picture is in the measured frames. Counters: heap allocations per frame
// (must be 0 once the glyphs are made), and for the drawn frame its draw calls and triangles.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <string>

#include "ads/DesktopAdvert.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"
#include "engine/window/Window.h"
#include "support/AllocationCounter.h"
#include "support/BenchWindow.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kCycle = static_cast<int>((DesktopAdvert::kVideoSeconds + DesktopAdvert::kEndCardSeconds) / kDt) + 2;

void Frame(DesktopAdvert& advert) {
    kx::Engine::Step(kDt);
    advert.Update(kDt);
    if (!advert.isOpen()) advert.Open();
}

void BM_AdvertHeadless(benchmark::State& state) {
    kx::Engine::Reset();
    DesktopAdvert advert;
    advert.Open();
    for (int i = 0; i < kCycle; ++i) Frame(advert);
    const long long before = bench::allocations.load();
    long long frames = 0;
    for (auto _ : state) {
        Frame(advert);
        ++frames;
    }
    const long long allocated = bench::allocations.load() - before;
    state.counters["allocs_per_frame"] = static_cast<double>(allocated) / static_cast<double>(frames);
    advert.Close();
    kx::Engine::Reset();
}
BENCHMARK(BM_AdvertHeadless);

void BM_AdvertDrawn(benchmark::State& state) {
    auto window = bench::OpenWindow(state);
    if (!window) return;
    {
        kx::RenderSystem renderer;
        kx::Engine::Reset();
        DesktopAdvert advert;
        advert.Open();
        for (int i = 0; i < kCycle; ++i) Frame(advert);  // every glyph size, every texture uploaded
        glFinish();
        const long long before = bench::allocations.load();
        long long frames = 0;
        for (auto _ : state) {
            Frame(advert);
            glFinish();
            window->SwapBuffers();
            ++frames;
        }
        const long long allocated = bench::allocations.load() - before;  // before touching the counters map
        state.counters["allocs_per_frame"] = static_cast<double>(allocated) / static_cast<double>(frames);
        state.counters["draw_calls"] = renderer.lastFrame().drawCalls;
        state.counters["triangles"] = renderer.lastFrame().triangles;
        advert.Close();
        kx::Engine::Reset();
    }
}
BENCHMARK(BM_AdvertDrawn)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();

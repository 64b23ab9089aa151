// A real run of the "Game" scene on the busiest level (twenty floors of spinners, movers and
// gauntlets): the set-up, one frame of logic and physics while the gun climbs with shots, shells and
// bursts flying, heap allocations per frame after set-up, a drawn frame at 540x960 offscreen, and
// the peak resident memory of the process.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/GameContent.h"
#include "app/scenes/SceneRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/config/Paths.h"
#include "engine/services/config/RemoteConfig.h"
#include "engine/window/Window.h"
#include "game/GameController.h"
#include "game/Gun.h"
#include "profile/DataManager.h"
#include "profile/RSettings.h"
#include "support/AllocationCounter.h"
#include "support/BenchWindow.h"
#include "support/RunDriver.h"

namespace {

using namespace bench;

void BM_RunSetUp(benchmark::State& state) {
    Prepare();
    for (auto _ : state) {
        state.PauseTiming();
        NewWorld();
        state.ResumeTiming();
        kx::SceneManager::LoadScene("Game");
        kx::Engine::Step(kFrame);  // the controller's set-up runs in its first frame
    }
    kx::Engine::Reset();
}
BENCHMARK(BM_RunSetUp)->Unit(benchmark::kMillisecond);

void BM_RunClimbFrame(benchmark::State& state) {
    Prepare();
    GameController& gc = StartRun();
    int frame = 0;
    for (int i = 0; i < 300; ++i) ClimbFrame(gc, frame++);  // warm: every pool has been drawn on
    const long long before = bench::allocations.load();
    for (auto _ : state) ClimbFrame(gc, frame++);
    state.counters["allocs/frame"] =
        static_cast<double>(bench::allocations.load() - before) / static_cast<double>(state.iterations());
    state.counters["peakRSS_MB"] = static_cast<double>(PeakResidentKb()) / 1024.0;
    kx::Engine::Reset();
}
BENCHMARK(BM_RunClimbFrame)->Unit(benchmark::kMicrosecond);

// Allocations over exactly 10,000 climbing frames after set-up.
void BM_RunAllocations10k(benchmark::State& state) {
    Prepare();
    for (auto _ : state) {
        GameController& gc = StartRun();
        for (int i = 0; i < 60; ++i) ClimbFrame(gc, i);
        const long long before = bench::allocations.load();
        for (int i = 60; i < 10060; ++i) ClimbFrame(gc, i);
        state.counters["allocs"] = static_cast<double>(bench::allocations.load() - before);
        state.counters["floors"] = gc.curFloor;
    }
    kx::Engine::Reset();
}
BENCHMARK(BM_RunAllocations10k)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_RunDrawnFrame(benchmark::State& state) {
    Prepare();
    auto window = bench::OpenWindow(state);
    if (!window) return;
    {
        kx::RenderSystem renderer;
        GameController& gc = StartRun();
        int frame = 0;
        for (int i = 0; i < 120; ++i) ClimbFrame(gc, frame++);
        const long long before = bench::allocations.load();
        for (auto _ : state) {
            ClimbFrame(gc, frame++);
            glFinish();
            window->SwapBuffers();
        }
        state.counters["allocs/frame"] =
            static_cast<double>(bench::allocations.load() - before) / static_cast<double>(state.iterations());
        state.counters["draw_calls"] = renderer.lastFrame().drawCalls;
        state.counters["triangles"] = renderer.lastFrame().triangles;
        state.SetLabel(window->glDescription());
        state.counters["peakRSS_MB"] = static_cast<double>(PeakResidentKb()) / 1024.0;
        kx::Engine::Reset();
    }
}
BENCHMARK(BM_RunDrawnFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// The frame budget on a weak machine: a drawn frame of a real run (busiest level, gun climbing,
// HUD up, shells and bursts flying), of the "Start" scene (a returning player's menu, and the
// free box showing its reward gun over it) and of its gun screen with a finger sweeping the
// carousel, at 540x960 offscreen. Per frame:
// wall time, main-thread and all threads' CPU, draw calls, triangles, state changes and heap allocations of every
// thread, the driver's included. The rasterizer's threads are fixed when the context is made, so
// LP_NUM_THREADS is set per process: bench/frame_table.sh runs this for default, 4 and 1.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <ctime>

#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/window/Window.h"
#include "screens/ChestFreeOpener.h"
#include "screens/StartCanvasController.h"
#include "support/BenchWindow.h"
#include "support/GunScreenDriver.h"
#include "support/MallocCounter.h"
#include "support/RunDriver.h"

namespace {

using namespace bench;

double CpuMs(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

// Times `frame` (one logic step with its drawing) until the GPU is done with it, as a paced
// frame would be, and reports the counters.
template <class Frame>
void MeasureFrames(benchmark::State& state, kx::Window& window, kx::RenderSystem& renderer, Frame frame) {
    const long long mallocsBefore = mallocs.load();
    const long long mainBefore = threadMallocs;
    const double cpuBefore = CpuMs(CLOCK_THREAD_CPUTIME_ID);
    const double allCpuBefore = CpuMs(CLOCK_PROCESS_CPUTIME_ID);
    for (auto _ : state) {
        frame();
        glFinish();
        window.SwapBuffers();
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["cpu_ms"] = (CpuMs(CLOCK_THREAD_CPUTIME_ID) - cpuBefore) / n;
    // Every thread's: the rasterizer's work, which decides the frame on a machine with few cores.
    state.counters["all_cpu_ms"] = (CpuMs(CLOCK_PROCESS_CPUTIME_ID) - allCpuBefore) / n;
    state.counters["mallocs"] = static_cast<double>(mallocs.load() - mallocsBefore) / n;
    state.counters["mallocs_main"] = static_cast<double>(threadMallocs - mainBefore) / n;
    const kx::GraphicsDevice::Stats& s = renderer.lastFrame();
    state.counters["draws"] = s.drawCalls;
    state.counters["tris"] = s.triangles;
    state.counters["states"] = s.stateChanges;
    state.counters["binds"] = s.materialBinds;
    state.counters["peakRSS_MB"] = static_cast<double>(PeakResidentKb()) / 1024.0;
    state.SetLabel(window.glDescription());
}

void BM_GameFrame(benchmark::State& state) {
    Prepare();
    auto window = OpenWindow(state);
    if (!window) return;
    {
        kx::RenderSystem renderer;
        GameController& gc = StartRun();
        int n = 0;
        for (int i = 0; i < 120; ++i) {
            ClimbFrame(gc, n++);
            glFinish();  // warm-up frames must not queue up for the first measured one
        }
        MeasureFrames(state, *window, renderer, [&] { ClimbFrame(gc, n++); });
        kx::Engine::Reset();
    }
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// A returning player's menu: the gun button's model turning, the boxes shown. With `box`, the
// free box screen is up over it, its reward gun spinning.
void StartFrame(benchmark::State& state, bool box) {
    Prepare();
    auto window = OpenWindow(state);
    if (!window) return;
    {
        kx::RenderSystem renderer;
        ReturningPlayer(kBusiestLevel)->SetGiftFree(1);
        kx::SceneManager::LoadScene("Start");
        kx::Engine::Step(kFrame);
        if (box) {
            StartCanvasController* menu = StartCanvasController::instance();
            if (menu == nullptr || menu->chestFreeNode == nullptr) {
                state.SkipWithError("no menu");
                return;
            }
            menu->chestFreeNode->SetActive(true);
            menu->chestFreeNode->GetComponent<ChestFreeOpener>()->OpenChest();
        }
        for (int i = 0; i < 150; ++i) {  // past the box's burst: the reward gun is on show
            kx::Engine::Step(kFrame);
            glFinish();
        }
        MeasureFrames(state, *window, renderer, [] { kx::Engine::Step(kFrame); });
        kx::Engine::Reset();
    }
}

void BM_StartFrame(benchmark::State& state) { StartFrame(state, false); }
BENCHMARK(BM_StartFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StartBoxFrame(benchmark::State& state) { StartFrame(state, true); }
BENCHMARK(BM_StartBoxFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GunsFrame(benchmark::State& state) {
    Prepare();
    auto window = OpenWindow(state);
    if (!window) return;
    {
        kx::RenderSystem renderer;
        if (OpenGunScreen() == nullptr) {
            state.SkipWithError("no gun screen");
            return;
        }
        Sweep sweep;
        for (int i = 0; i < 120; ++i) {
            sweep.Frame();
            glFinish();
        }
        MeasureFrames(state, *window, renderer, [&] { sweep.Frame(); });
        kx::Engine::Reset();
    }
}
BENCHMARK(BM_GunsFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

// The gun screen of the "Start" scene, headless: one frame of logic and UI while a finger drags
// the carousel back and forth, and while the arrows step one gun after another (each step moves
// two models, pulses a mark, rebuilds the skin row and its texts); heap allocations per frame.
// With a GL context: the time of one share snapshot (draw, read back, PNG).
#include <benchmark/benchmark.h>

#include "app/GameContent.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "guns/GunUIController.h"
#include "guns/HorizontalScroll.h"
#include "guns/ShopScreenShot.h"
#include "level/Guns.h"
#include "support/AllocationCounter.h"
#include "support/BenchWindow.h"
#include "support/GunScreenDriver.h"

namespace {

using bench::kFrame;

template <class Frame>
void CountFrames(benchmark::State& state, Frame frame) {
    for (int i = 0; i < 240; ++i) frame();  // every gun shown once, every pool at its size
    const long long before = bench::allocations.load();
    for (auto _ : state) frame();
    state.counters["allocs/frame"] =
        static_cast<double>(bench::allocations.load() - before) / static_cast<double>(state.iterations());
}

void BM_GunScreenDragFrame(benchmark::State& state) {
    bench::Prepare();
    HorizontalScroll* scroll = bench::OpenGunScreen();
    if (scroll == nullptr) {
        state.SkipWithError("no gun screen");
        return;
    }
    bench::Sweep sweep;
    int changes = 0, last = scroll->currentGun();
    CountFrames(state, [&] {
        sweep.Frame();
        if (scroll->currentGun() != last) ++changes, last = scroll->currentGun();
    });
    state.counters["gun_changes"] = changes;
    kx::Engine::Reset();
}
BENCHMARK(BM_GunScreenDragFrame)->Iterations(600)->Unit(benchmark::kMicrosecond);

// An arrow press every 6 frames, walking the strip end to end and back.
void BM_GunScreenStepFrame(benchmark::State& state) {
    bench::Prepare();
    HorizontalScroll* scroll = bench::OpenGunScreen();
    if (scroll == nullptr) {
        state.SkipWithError("no gun screen");
        return;
    }
    int n = 0;
    bool forward = true;
    CountFrames(state, [&] {
        if (n++ % 6 == 0) {
            if (forward && scroll->currentGun() == static_cast<int>(scroll->models().size()) - 1) forward = false;
            if (!forward && scroll->currentGun() == 0) forward = true;
            forward ? scroll->NextItem() : scroll->PrevItem();
        }
        kx::Engine::Step(kFrame);
    });
    kx::Engine::Reset();
}
BENCHMARK(BM_GunScreenStepFrame)->Iterations(600)->Unit(benchmark::kMicrosecond);

// One share picture: its card painted, the model drawn into its image, read back and encoded.
void BM_GunSnapshot(benchmark::State& state) {
    bench::Prepare();
    auto window = bench::OpenWindow(state);
    if (!window) return;
    {
        kx::RenderSystem renderer;
        kx::Engine::Reset();
        Guns& guns = kestrix::GameContent::Shared().guns;
        ShopScreenShot* shot = ShopScreenShot::Create(ShopScreenShot::kDefaultSize, 22);
        std::size_t bytes = 0;
        int n = 0;
        // As a share does it: the card painted for the gun, the picture drawn, read back, encoded.
        for (auto _ : state) {
            shot->Show(guns.guns[n % guns.guns.size()], 1);
            ++n;
            bytes = shot->TakeScreenShot().size();
        }
        state.counters["png_kB"] = static_cast<double>(bytes) / 1024.0;
        kx::Engine::Reset();
    }
}
BENCHMARK(BM_GunSnapshot)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

// The "Start" scene: its start-up from the scene load to the first frame (headless, and drawn
// offscreen at 540x960 until the GPU is done), and one frame of logic and UI (headless) with every animation running at
// once: the coins and stars a finished level brought back flying, the count-up, the level complete panel, the free box
// bursting and its reward gun spinning and fading in, the gun button's model turning; heap allocations per frame.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <filesystem>

#include "app/GameContent.h"
#include "app/scenes/Persistent.h"
#include "app/scenes/SceneRegistry.h"
#include "audio/synth/SoundBank.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/config/Paths.h"
#include "engine/services/config/RemoteConfig.h"
#include "profile/DataManager.h"
#include "profile/RSettings.h"
#include "screens/ChestFreeOpener.h"
#include "screens/StartCanvasController.h"
#include "support/AllocationCounter.h"
#include "support/BenchWindow.h"
#include "support/RunDriver.h"

namespace {

using bench::kFrame;

// A fresh world (a reset forgets the scenes) and a player back from a finished level.
DataManager* NewWorld() {
    DataManager* dm = bench::ReturningPlayer(5);
    dm->toHomeFromGame = true;
    dm->gameWin = true;
    dm->SetLevelCoins(40);
    dm->SetLevelStars(3);
    dm->SetGiftFree(1);
    dm->SetFreeChestCount(0);  // a skin: the reward gun spins
    return dm;
}

void BM_MenuStartUp(benchmark::State& state) {
    bench::Prepare();
    for (auto _ : state) {
        state.PauseTiming();
        NewWorld();
        state.ResumeTiming();
        kx::SceneManager::LoadScene("Start");
        kx::Engine::Step(kFrame);
    }
    kx::Engine::Reset();
}
BENCHMARK(BM_MenuStartUp)->Unit(benchmark::kMillisecond);

// The same, drawn: the first frame uploads the menu's textures and draws the gun button's model
// into its picture. The first iteration is the process's first menu (sprites are made then).
void BM_MenuStartUpDrawn(benchmark::State& state) {
    bench::Prepare();
    auto window = bench::OpenWindow(state);
    if (!window) return;
    {
        kx::RenderSystem renderer;
        for (auto _ : state) {
            state.PauseTiming();
            NewWorld();
            state.ResumeTiming();
            kx::SceneManager::LoadScene("Start");
            kx::Engine::Step(kFrame);
            glFinish();
        }
        kx::Engine::Reset();
    }
}
BENCHMARK(BM_MenuStartUpDrawn)->Unit(benchmark::kMillisecond)->UseRealTime();

// 180 frames (3 s) measured from 2.2 s after the load: the level's coins and stars left at 1 s,
// the box was opened at once and showed its gun at about 2.1 s; all of it is still moving.
void BM_MenuAnimatedFrame(benchmark::State& state) {
    bench::Prepare();
    NewWorld();
    kx::SceneManager::LoadScene("Start");
    kx::Engine::Step(kFrame);
    kx::Engine::Step(kFrame);
    StartCanvasController* menu = StartCanvasController::instance();
    if (menu == nullptr || menu->chestFreeNode == nullptr) {
        state.SkipWithError("no menu");
        return;
    }
    menu->CompleteHome();  // the flights start once the panel is gone
    menu->chestFreeNode->SetActive(true);
    menu->chestFreeNode->GetComponent<ChestFreeOpener>()->OpenChest();
    for (int i = 0; i < 130; ++i) kx::Engine::Step(kFrame);
    const long long before = bench::allocations.load();
    for (auto _ : state) kx::Engine::Step(kFrame);
    state.counters["allocs/frame"] =
        static_cast<double>(bench::allocations.load() - before) / static_cast<double>(state.iterations());
    state.counters["coins_flying"] = menu->coinsInFlight;
    state.counters["stars_flying"] = menu->starsInFlight;
    kx::Engine::Reset();
}
BENCHMARK(BM_MenuAnimatedFrame)->Iterations(180)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

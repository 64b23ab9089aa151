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
#include "app/scenes/Persistent.h"
#include "app/scenes/SceneRegistry.h"
#include "audio/synth/SoundBank.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/config/Paths.h"
#include "engine/services/config/RemoteConfig.h"
#include "engine/window/Window.h"
#include "game/GameController.h"
#include "game/Gun.h"
#include "level/LevelGenerator.h"
#include "profile/DataManager.h"
#include "profile/RSettings.h"
#include "support/AllocationCounter.h"
#include "support/BenchWindow.h"

namespace {

constexpr int kBusiestLevel = 80;  // stored, 0-based: level 81, the last band
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kClimbPerFrame = 0.12f;  // 7.2 units/s, about a good player's pace

void Prepare() {
    static const bool once = [] {
        const std::filesystem::path dir = std::filesystem::temp_directory_path() / "kestrix-bench-run";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        kx::Paths::SetDataDir(dir);
        static kx::RemoteConfig remote = kx::RemoteConfig::FromString(R"({"tm.UseServerTime": 0})", "bench");
        RSettings::SetService(&remote);  // no time servers asked
        kestrix::GameContent::Shared();  // content is read once per process, before any run
        kestrix::EnsurePersistent();
        SoundBank::Shared().WaitForThemes();  // the themes are synthesised once, on workers, at start-up
        return true;
    }();
    (void)once;
}

// A fresh world with the game's scenes (a reset forgets them) and a profile on the busiest level.
void NewWorld() {
    kx::Engine::Reset();
    kestrix::RegisterScenes();
    kestrix::EnsurePersistent();  // the profile, the audio and the cover outlive every run
    DataManager* dm = DataManager::Init();
    dm->SetShowTutor(false);
    dm->SetCurLevel(kBusiestLevel);
}

// The level goes on for ever: the floor rolls repeat and the exit stands out of reach, so a long
// measurement keeps streaming the busiest band's sections through the pools.
void MakeEndless(GameController& gc) {
    constexpr int kFloors = 100000;
    const std::size_t rolls = gc.sectionPercents.size();
    for (std::size_t i = rolls; i < kFloors; ++i) gc.sectionPercents.push_back(gc.sectionPercents[i % rolls]);
    gc.maxFloors = kFloors;
    gc.lg->CorrectExit(1e7f);
}

GameController& StartRun() {
    NewWorld();
    kx::SceneManager::LoadScene("Game");
    kx::Engine::Step(kFrame);
    GameController& gc = *GameController::instance();
    MakeEndless(gc);
    return gc;
}

// The gun climbs at a steady pace (held by the game's own kinematic drive, so the course streams
// and every obstacle moves), firing a shell and a burst now and then so those pools cycle too.
void ClimbFrame(GameController& gc, int frame) {
    gc.mGun->rb->SetKinematic(true);
    const kx::Vector3 p = gc.mGunTR->position();
    gc.mGunTR->SetPosition({p.x, p.y + kClimbPerFrame, 0.0f});
    if (frame % 12 == 0) {
        gc.bullets = 100;
        gc.AfterShoot({0.0f, 1.0f, 0.0f});
        gc.MakeCoinFX(p);
    }
    kx::Engine::Step(kFrame);
}


long PeakResidentKb() {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    long kb = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::strtol(line + 6, nullptr, 10);
    std::fclose(f);
    return kb;
}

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

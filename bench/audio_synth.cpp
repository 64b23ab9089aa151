// Synthesis time of the game's clips. The start-up figure is BM_StartupCues: what the game waits
// for (every cue, made on a few threads, while the two themes start on their own workers).
// The themes' own time shows in BM_Theme (they are ready long before the menu needs them), and
// BM_EverythingBlocking is the cost if one waited for all 39 clips.
#include <benchmark/benchmark.h>

#include <string>

#include "audio/synth/SoundBank.h"
#include "audio/synth/Themes.h"
#include "engine/audio/AudioClip.h"

static void BM_StartupCues(benchmark::State& state) {
    for (auto _ : state) {
        auto* bank = new SoundBank();
        bank->Build(true);
        benchmark::DoNotOptimize(bank->Get("btn_click"));
        state.PauseTiming();
        bank->WaitForThemes();
        delete bank;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupCues)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

static void BM_CuesOneThread(benchmark::State& state) {
    for (auto _ : state) {
        for (std::string_view name : SoundBank::Names())
            if (!SoundBank::IsTheme(name)) benchmark::DoNotOptimize(SoundBank::Make(name));
    }
}
BENCHMARK(BM_CuesOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_Theme(benchmark::State& state) {
    const auto kind = state.range(0) == 0 ? Themes::Kind::Menu : Themes::Kind::Run;
    state.SetLabel(state.range(0) == 0 ? "theme_menu" : "theme_run");
    for (auto _ : state) benchmark::DoNotOptimize(Themes::Make(kind));
}
BENCHMARK(BM_Theme)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_EverythingBlocking(benchmark::State& state) {
    for (auto _ : state) {
        SoundBank bank;
        bank.Build(false);
        benchmark::DoNotOptimize(bank.Get("theme_run"));
    }
}
BENCHMARK(BM_EverythingBlocking)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();

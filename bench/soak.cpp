// A thousand bot runs in one process over the levels 1-100, each a fresh world: the resident
// memory after the first ten runs and after the last (flat: nothing grows run after run).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/sim/Bot.h"
#include "app/sim/RunSim.h"
#include "support/RunDriver.h"

namespace {

void BM_Soak1000BotRuns(benchmark::State& state) {
    bench::Prepare();
    constexpr int kRuns = 1000;
    for (auto _ : state) {
        long afterTen = 0;
        int finished = 0;
        for (int i = 0; i < kRuns; ++i) {
            kestrix::SimSetup setup;
            setup.level = 1 + i % 100;
            setup.maxFrames = 60L * 60;
            const kestrix::BotRun run = kestrix::Bot::Attempt(setup, i % 6, static_cast<std::uint32_t>(i));
            if (run.result.outcome == kestrix::SimOutcome::Running) state.SkipWithError("a run had no outcome");
            finished += run.result.outcome == kestrix::SimOutcome::Finished ? 1 : 0;
            if (i == 9) afterTen = bench::ResidentKb();
        }
        state.counters["RSS_after10_MB"] = static_cast<double>(afterTen) / 1024.0;
        state.counters["RSS_end_MB"] = static_cast<double>(bench::ResidentKb()) / 1024.0;
        state.counters["finished"] = finished;
    }
}
BENCHMARK(BM_Soak1000BotRuns)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();

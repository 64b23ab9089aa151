// A thousand bot runs in one process over the levels 1-100, each a fresh world: the resident
// memory after the first ten runs and after the last (flat: nothing grows run after run). Every
// tenth run plays the level's stored solution through the bot, so the finish (the level's credit
// and the next level stored) is soaked too; a single bot attempt seldom gets that far.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "app/sim/Bot.h"
#include "app/sim/Replay.h"
#include "app/sim/RunSim.h"
#include "engine/services/config/Paths.h"
#include "support/RunDriver.h"

namespace {

void BM_Soak1000BotRuns(benchmark::State& state) {
    bench::Prepare();
    constexpr int kRuns = 1000;
    std::vector<kestrix::Replay> solutions;
    for (int level = 1; level <= 100; ++level) {
        char name[32];
        std::snprintf(name, sizeof name, "level_%03d.json", level);
        solutions.push_back(kestrix::Replay::Load(kx::Paths::assetsDir() / "replays" / name));
    }
    for (auto _ : state) {
        long afterTen = 0;
        int finished = 0, solved = 0;
        for (int i = 0; i < kRuns; ++i) {
            kestrix::SimSetup setup;
            setup.level = 1 + i % 100;
            setup.maxFrames = 60L * 60;
            kestrix::BotRun run;
            if (i % 10 == 9) {
                const kestrix::Replay& solution = solutions[static_cast<std::size_t>(setup.level - 1)];
                run = kestrix::Bot::Attempt(solution.setup, 0, 0, solution.taps, solution.frames);
                solved += run.result.outcome == kestrix::SimOutcome::Finished ? 1 : 0;
            } else {
                run = kestrix::Bot::Attempt(setup, i % 6, static_cast<std::uint32_t>(i));
            }
            if (run.result.outcome == kestrix::SimOutcome::Running) state.SkipWithError("a run had no outcome");
            finished += run.result.outcome == kestrix::SimOutcome::Finished ? 1 : 0;
            if (i == 9) afterTen = bench::ResidentKb();
        }
        if (solved != kRuns / 10) state.SkipWithError("a stored solution did not finish");
        state.counters["RSS_after10_MB"] = static_cast<double>(afterTen) / 1024.0;
        state.counters["RSS_end_MB"] = static_cast<double>(bench::ResidentKb()) / 1024.0;
        state.counters["finished"] = finished;
    }
}
BENCHMARK(BM_Soak1000BotRuns)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();

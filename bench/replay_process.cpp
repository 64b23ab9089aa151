// `kestrix replay` of the busiest stored solution as a whole process, start-up included: content
// load, the run and the exit. "x_real_time" is game seconds replayed per wall second.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/services/config/Paths.h"

namespace {

constexpr double kPlaySeconds = 68.75;  // level 80's stored solution

void BM_ReplayProcess(benchmark::State& state) {
    const std::filesystem::path exe =
        std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "kestrix";
    const std::filesystem::path replay = kx::Paths::assetsDir() / "replays" / "level_080.json";
    const std::string command = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null '" + exe.string() +
                                "' replay '" + replay.string() + "' > /dev/null 2>&1";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError("the replay did not match");
    state.counters["x_real_time"] =
        benchmark::Counter(kPlaySeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReplayProcess)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();

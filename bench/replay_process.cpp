// `kestrix replay` of the busiest stored solution as a whole process, start-up included: content
// load, the run and the exit. "x_real_time" is game seconds replayed per wall second; on a loaded
// machine "x_real_time_cpu" (per second of the child's own CPU time, user and system) is the steadier
// figure, and equals the wall figure on an idle one as long as the tool runs on one thread.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/sim/Replay.h"
#include "engine/services/config/Paths.h"

namespace {

void BM_ReplayProcess(benchmark::State& state) {
    const std::filesystem::path exe =
        std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "kestrix";
    const std::filesystem::path replay = kx::Paths::assetsDir() / "replays" / "level_080.json";
    // Game seconds of the solution as stored (it moves whenever the solutions are made again).
    const double playSeconds = static_cast<double>(kestrix::Replay::Load(replay).frames) / 60.0;
    const std::string command = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null '" + exe.string() +
                                "' replay '" + replay.string() + "' > /dev/null 2>&1";
    const auto childCpu = [] {
        rusage u{};
        ::getrusage(RUSAGE_CHILDREN, &u);
        return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
               static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
    };
    const double cpuBefore = childCpu();
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError("the replay did not match");
    const double cpu = childCpu() - cpuBefore;
    const auto n = static_cast<double>(state.iterations());
    state.counters["cpu_ms"] = cpu * 1000.0 / n;
    state.counters["game_s"] = playSeconds;
    state.counters["x_real_time_cpu"] = cpu > 0 ? playSeconds * n / cpu : 0.0;
    state.counters["x_real_time"] =
        benchmark::Counter(playSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReplayProcess)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();

// The course set-up's share of section work: turning every shipped section map into its Section
// record (texts already in memory, as the streamer gets them), and the whole load from the files.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Logger.h"
#include "level/ContentFiles.h"
#include "level/Section.h"
#include "level/Sections.h"

namespace {

void BM_ParseShippedSections(benchmark::State& state) {
    const Sections course = Sections::Load(ContentFiles::DefaultAssetsDir());
    std::vector<const TextAsset*> maps;
    for (const SectionsSettings& group : course.AllSections) {
        for (const TextAsset& map : group.sectionsType) maps.push_back(&map);
    }
    std::size_t placements = 0;
    for (auto _ : state) {
        std::vector<Section> records;
        records.reserve(maps.size());
        for (const TextAsset* map : maps) records.emplace_back(*map);
        placements = 0;
        for (const Section& s : records) placements += s.sectionObjects.size();
        benchmark::DoNotOptimize(records.data());
    }
    state.counters["maps"] = static_cast<double>(maps.size());
    state.counters["placements"] = static_cast<double>(placements);
}
BENCHMARK(BM_ParseShippedSections)->Unit(benchmark::kMillisecond);

void BM_LoadCourseFromFiles(benchmark::State& state) {
    const auto assets = ContentFiles::DefaultAssetsDir();
    for (auto _ : state) {
        const Sections course = Sections::Load(assets);
        std::size_t n = 0;
        for (const SectionsSettings& group : course.AllSections) {
            for (const TextAsset& map : group.sectionsType) n += Section(map).sectionObjects.size();
        }
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_LoadCourseFromFiles)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

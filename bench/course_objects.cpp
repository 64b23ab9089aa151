// One frame of a full course: every pooled object the streamer makes (80 coins, 10 bullet
// pick-ups, 15 movers, 18 rotators, 20 pads, 8 flippers, 10 balks, 3 stars) placed and moving,
// with physics: time per frame, and heap allocations per frame in steady state (must be 0).
// The jumpers' shrink and flash tweens run too (a used pad every few frames).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TemplateLibrary.h"
#include "game/CourseTemplates.h"
#include "game/Flipper.h"
#include "game/Jumper.h"
#include "game/Mover.h"
#include "game/Rotator.h"
#include "level/ContentFiles.h"
#include "level/Rooms.h"
#include "support/AllocationCounter.h"

namespace {

struct Course {
    Rooms rooms = Rooms::Load(ContentFiles::DefaultAssetsDir());
    kx::TemplateLibrary templates = CourseTemplates::Make(rooms);
    std::vector<Jumper*> pads;
};

void Place(Course& c, const std::string& name, int count, float& y) {
    for (int i = 0; i < count; ++i) {
        kx::GameObject* go = c.templates.Find(name)->Build(nullptr, {0, 0, 0}, {0, 180, 0}, false);
        const float x = static_cast<float>(i % 9) - 4.0f;
        go->transform().SetPosition({x, y + static_cast<float>(i / 9), 0});
        go->SetActive(true);
        if (auto* m = go->GetComponent<Mover>()) m->Setup(0.5f, 0.5f, 2.0f, i % 2 ? 1 : -1);
        if (auto* r = go->GetComponent<Rotator>()) r->speed = 1.5f;
        if (auto* f = go->GetComponent<Flipper>()) f->ResetObj();
        if (auto* j = go->GetComponent<Jumper>()) {
            j->Activate();
            c.pads.push_back(j);
        }
    }
    y += 8.0f;
}

void BM_CourseFrame(benchmark::State& state) {
    kx::Engine::Reset();
    Course c;
    float y = 0;
    Place(c, "coin", 80, y);
    Place(c, "bullet", 10, y);
    for (const char* m : {"mover_2", "mover_3", "mover_4"}) Place(c, m, 5, y);
    for (const char* r : {"rotator_2", "rotator_3", "rotator_4", "rotator2_2", "rotator2_3", "rotator2_4"})
        Place(c, r, 3, y);
    Place(c, "jumper", 20, y);
    Place(c, "fliper", 8, y);
    Place(c, "balk", 10, y);
    Place(c, "star", 3, y);
    std::size_t next = 0;
    const auto frame = [&](long long n) {
        if (n % 6 == 0) {  // a bounce: flash and shrink one pad, re-arm the one used 10 bounces ago
            c.pads[next % c.pads.size()]->Flash();
            c.pads[next % c.pads.size()]->Diactivate();
            c.pads[(next + 10) % c.pads.size()]->Activate();
            ++next;
        }
        kx::Engine::Step(1.0f / 60.0f);
    };
    for (long long n = 0; n < 240; ++n) frame(n);  // warm up: pools and draw lists at their size
    const long long before = bench::allocations.load();
    long long frames = 0;
    for (auto _ : state) frame(frames++);
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::allocations.load() - before) / static_cast<double>(frames);
    kx::Engine::Reset();
}
BENCHMARK(BM_CourseFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

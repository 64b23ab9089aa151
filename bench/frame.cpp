// One frame of the loop with 1,000 updating components, 300 running tweens and 100 waiting
// routines: time per frame, and heap allocations per frame in steady state (must be 0).
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "support/AllocationCounter.h"

namespace {

class Bobber : public kx::Component {
protected:
    void Update() override {
        phase += 0.1f;
        transform().SetLocalPosition({0, std::sin(phase), 0});
    }
    float phase = 0;
};

class Waiter : public kx::Component {
public:
    kx::Routine Loop() {
        for (;;) co_await kx::WaitForSeconds(0.5f);
    }
};

// Keeps 300 tweens running: each one restarts itself when it completes.
void Pulse(kx::Transform& tr) {
    kx::Tween::Scale(tr, tr.localScale().x > 1.0f ? 1.0f : 1.5f, 0.7f).SetEase(kx::Ease::InOutSine).OnComplete([&tr] {
        Pulse(tr);
    });
}

void BuildWorld() {
    kx::Engine::Reset();
    for (int i = 0; i < 1000; ++i) kx::GameObject::Create("bob")->AddComponent<Bobber>();
    for (int i = 0; i < 300; ++i) Pulse(kx::GameObject::Create("pulse")->transform());
    for (int i = 0; i < 100; ++i) {
        auto* w = kx::GameObject::Create("wait")->AddComponent<Waiter>();
        w->StartRoutine(w->Loop());
    }
    kx::Engine::Run(120);  // warm up: every pool has reached its size
}

void BM_Frame(benchmark::State& state) {
    BuildWorld();
    const long long before = bench::allocations.load();
    long long frames = 0;
    for (auto _ : state) {
        kx::Engine::Step(1.0f / 60.0f);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::allocations.load() - before) / static_cast<double>(frames);
    state.counters["tweens"] = kx::TweenManager::ActiveCount();
    state.counters["routines"] = kx::RoutineScheduler::RunningCount();
    kx::Engine::Reset();
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

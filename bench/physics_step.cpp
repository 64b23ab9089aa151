// One physics step of a shaft section with 60 bodies: 1 dynamic gun (a solid and a trigger
// shape), 10 kinematic movers and rotators driven by the game, 5 swinging flippers, 40 pick-up
// triggers and 4 walls. Compared with stepping the same Box2D world by hand (kinematic bodies
// driven by velocity, dynamic poses read back, a contact listener): microseconds per step, the
// ratio of the two (target <= 1.2, printed after the benchmarks from alternating blocks), and heap
// allocations per step in steady state (target 0).
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "support/AllocationCounter.h"

namespace {

// Both scenes advance by this same step, so one step is 1/50 s of simulated time in each.
constexpr float kDt = 0.02f;
// Both scenes size themselves from these counts, which keeps the comparison like for like: 5 + 5 +
// 5 + 4 * 10 = 55 bodies, and the gun and four walls make 60.
constexpr int kRotators = 5, kMovers = 5, kFlippers = 5, kSections = 4, kCoinsPerSection = 10;

// Degrees, 2 per step, odd rotators counter-clockwise and even ones clockwise: rotator 1 is at 180
// on step 90. The angle is not wrapped, so the raw scene can subtract the body's equally unwrapped
// angle from it.
float RotatorAngle(int i, long step) { return 2.0f * static_cast<float>(step) * (i % 2 ? 1.0f : -1.0f); }
// Offset from the mover's base, within -2..2. One swing takes about 126 steps (2 pi / 0.05), and i
// shifts the phase by a radian per mover so that they do not move together.
float MoverX(int i, long step) { return 2.0f * std::sin(0.05f * static_cast<float>(step) + static_cast<float>(i)); }
// Every half second of simulated time, starting with step 0.
bool ShotAt(long step) { return step % 25 == 0; }

// ---- through the engine ----

struct EngineScene {
    kx::GameObject* gun = nullptr;
    kx::Rigidbody* gunBody = nullptr;
    // Build appends to these lists without clearing them, so it runs once per scene object.
    std::vector<kx::Transform*> rotators, movers;
    long step = 0;

    void Build() {
        kx::Engine::Reset();
        // Makes a collider without a Rigidbody. Walls and coins stay that way; whatever has to
        // move gets its body from the caller.
        auto box = [](const char* name, kx::Transform* parent, kx::Vector3 at, kx::Vector3 size, bool trigger) {
            kx::GameObject* o = kx::GameObject::Create(name, parent);
            o->transform().SetLocalPosition(at);
            o->AddComponent<kx::BoxCollider>(size, kx::Vector3(0), trigger);
            return o;
        };
        box("left wall", nullptr, {-3.5f, 10, 0}, {0.5f, 24, 0}, false);
        box("right wall", nullptr, {3.5f, 10, 0}, {0.5f, 24, 0}, false);
        box("floor", nullptr, {0, -1, 0}, {7, 0.5f, 0}, false);
        box("ceiling", nullptr, {0, 22, 0}, {7, 0.5f, 0}, false);

        gun = box("gun", nullptr, {0, 2, 0}, {1.2f, 0.4f, 0}, false);
        // The trigger surrounds the solid shape with a margin of 0.1 on each side: (1.4 - 1.2) / 2
        // and (0.6 - 0.4) / 2.
        gun->AddComponent<kx::BoxCollider>(kx::Vector3(1.4f, 0.6f, 0), kx::Vector3(0), true);
        gunBody = gun->AddComponent<kx::Rigidbody>();
        gunBody->SetContinuous(true);
        gunBody->SetCenterOfMass({-0.2f, 0, 0});

        for (int i = 0; i < kRotators; ++i) {
            kx::GameObject* r = box("rotator", nullptr, {i % 2 ? 1.5f : -1.5f, 3.0f + 3.5f * static_cast<float>(i), 0},
                                    {2.5f, 0.3f, 0}, false);
            r->AddComponent<kx::Rigidbody>()->SetKinematic(true);
            rotators.push_back(&r->transform());
        }
        for (int i = 0; i < kMovers; ++i) {
            // The root holds the base height and only the part moves, so Step can write a plain
            // local x offset. The raw scene has no hierarchy and keeps the base in moverBase
            // instead.
            kx::GameObject* root = kx::GameObject::Create("mover");
            root->transform().SetPosition({0, 4.5f + 3.5f * static_cast<float>(i), 0});
            kx::GameObject* part = box("part", &root->transform(), {0, 0, 0}, {1.5f, 0.3f, 0}, false);
            part->AddComponent<kx::Rigidbody>()->SetKinematic(true);
            movers.push_back(&part->transform());
        }
        for (int i = 0; i < kFlippers; ++i) {
            kx::GameObject* f = box("flipper", nullptr, {i % 2 ? -2.0f : 2.0f, 5.0f + 3.5f * static_cast<float>(i), 0},
                                    {1.6f, 0.2f, 0}, false);
            auto* frb = f->AddComponent<kx::Rigidbody>();
            // Rotation stays free, and the off-centre mass lets gravity swing the flipper. The raw
            // scene gets the same from a revolute joint.
            frb->SetConstraints(kx::Rigidbody::FreezePosition);
            frb->SetCenterOfMass({0.5f, 0, 0});
        }
        for (int s = 0; s < kSections; ++s) {
            kx::GameObject* section = kx::GameObject::Create("section");
            section->transform().SetPosition({0, 5.0f * static_cast<float>(s), 0});
            for (int c = 0; c < kCoinsPerSection; ++c) {
                kx::GameObject* coin =
                    box("coin", &section->transform(),
                        {-2.5f + 0.55f * static_cast<float>(c), 1.0f + 0.3f * static_cast<float>(c % 3), 0},
                        {0.4f, 0.4f, 0}, true);
                coin->SetLayer(9);
            }
        }
    }

    // Poses are written before the physics step so that it sees this step's targets. FixedStep is
    // called directly, not through Engine::Step, to keep the rest of the frame out of the timing.
    void Step() {
        for (int i = 0; i < kRotators; ++i)
            rotators[static_cast<size_t>(i)]->SetEulerAngles({0, 0, RotatorAngle(i, step)});
        for (int i = 0; i < kMovers; ++i) movers[static_cast<size_t>(i)]->SetLocalPosition({MoverX(i, step), 0, 0});
        // The impulse acts 0.4 to the right of the position in world axes, whatever the gun's
        // angle, so it spins the gun as well as lifting it.
        if (ShotAt(step)) gunBody->AddImpulseAtPosition({0.5f, 6, 0}, gunBody->position() + kx::Vector3(0.4f, 0, 0));
        kx::PhysicsWorld::Instance().FixedStep(kDt);
        ++step;
    }
};

// ---- by hand ----

class CountingListener : public b2ContactListener {
public:
    void BeginContact(b2Contact*) override { ++begins; }
    void EndContact(b2Contact*) override { ++ends; }
    long begins = 0, ends = 0;
};

struct RawScene {
    // Owns every body and joint below; the raw pointers live as long as it does. It also keeps a
    // pointer to listener, so the scene must not be moved after Build.
    std::unique_ptr<b2World> world;
    CountingListener listener;
    b2Body* gun = nullptr;
    // dynamics holds the gun first, then the flippers; movers[i] belongs to moverBase[i].
    std::vector<b2Body*> rotators, movers, dynamics;
    std::vector<b2Vec2> moverBase;
    std::vector<b2Transform> poses;  // what the game would read back
    long step = 0;

    b2Body* Body(b2BodyType type, b2Vec2 at) {
        b2BodyDef def;
        def.type = type;
        def.position = at;
        return world->CreateBody(&def);
    }
    static void Shape(b2Body* b, b2Vec2 size, bool sensor) {
        b2PolygonShape box;
        // SetAsBox takes half extents: a 2.5 x 0.3 bar gives 1.25 and 0.15. CreateFixture clones
        // the shape, so the local one may go out of scope.
        box.SetAsBox(0.5f * size.x, 0.5f * size.y);
        b2FixtureDef fd;
        fd.shape = &box;
        // A sensor must add no mass to its body.
        fd.density = sensor ? 0.0f : 1.0f;
        fd.friction = 0.6f;
        fd.isSensor = sensor;
        b->CreateFixture(&fd);
    }

    void Build() {
        world = std::make_unique<b2World>(b2Vec2(0, -9.81f));
        world->SetContactListener(&listener);
        Shape(Body(b2_staticBody, {-3.5f, 10}), {0.5f, 24}, false);
        Shape(Body(b2_staticBody, {3.5f, 10}), {0.5f, 24}, false);
        Shape(Body(b2_staticBody, {0, -1}), {7, 0.5f}, false);
        Shape(Body(b2_staticBody, {0, 22}), {7, 0.5f}, false);
        // A body without shapes: it collides with nothing and only anchors the flippers' joints.
        b2Body* ground = Body(b2_staticBody, {0, 0});

        gun = Body(b2_dynamicBody, {0, 2});
        gun->SetBullet(true);
        Shape(gun, {1.2f, 0.4f}, false);
        Shape(gun, {1.4f, 0.6f}, true);
        b2MassData md{1.0f, {-0.2f, 0}, 0.0f};
        // Box2D wants the inertia about the body's origin, not its centre of mass: m(w² + h²)/12 =
        // 0.133 for the 1.2 x 0.4 box, plus m d² = 0.2² = 0.04, gives 0.173. SetMassData has to
        // follow the solid fixture, whose density would otherwise recompute the mass.
        md.I = 1.0f * (1.44f + 0.16f) / 12.0f + 0.04f;
        gun->SetMassData(&md);
        dynamics.push_back(gun);

        for (int i = 0; i < kRotators; ++i) {
            b2Body* r = Body(b2_kinematicBody, {i % 2 ? 1.5f : -1.5f, 3.0f + 3.5f * static_cast<float>(i)});
            Shape(r, {2.5f, 0.3f}, false);
            rotators.push_back(r);
        }
        for (int i = 0; i < kMovers; ++i) {
            const b2Vec2 base(0, 4.5f + 3.5f * static_cast<float>(i));
            b2Body* m = Body(b2_kinematicBody, base);
            Shape(m, {1.5f, 0.3f}, false);
            movers.push_back(m);
            moverBase.push_back(base);
        }
        for (int i = 0; i < kFlippers; ++i) {
            b2Body* f = Body(b2_dynamicBody, {i % 2 ? -2.0f : 2.0f, 5.0f + 3.5f * static_cast<float>(i)});
            Shape(f, {1.6f, 0.2f}, false);
            b2MassData fm{1.0f, {0.5f, 0}, 0.0f};
            // As for the gun: 2.6 / 12 + 0.5² = 0.467 about the pivot.
            fm.I = (2.56f + 0.04f) / 12.0f + 0.25f;
            f->SetMassData(&fm);
            b2RevoluteJointDef jd;
            // Pinned at its own origin, 0.5 from the centre of mass, so it swings like a pendulum.
            jd.Initialize(ground, f, f->GetPosition());
            world->CreateJoint(&jd);
            dynamics.push_back(f);
        }
        for (int s = 0; s < kSections; ++s)
            for (int c = 0; c < kCoinsPerSection; ++c)
                Shape(Body(b2_staticBody, {-2.5f + 0.55f * static_cast<float>(c),
                                           5.0f * static_cast<float>(s) + 1.0f + 0.3f * static_cast<float>(c % 3)}),
                      {0.4f, 0.4f}, true);
        // Sized once here so that Step never allocates for it.
        poses.resize(dynamics.size());
    }

    void Step() {
        for (int i = 0; i < kRotators; ++i) {
            b2Body* r = rotators[static_cast<size_t>(i)];
            const float target = RotatorAngle(i, step) * (b2_pi / 180.0f);
            // The velocity that reaches the target in exactly one step: from 0 to 2 degrees
            // (0.0349 rad) in 0.02 s is 1.75 rad/s. Starting from the body's actual angle keeps
            // rounding errors from adding up.
            r->SetAngularVelocity((target - r->GetAngle()) / kDt);
        }
        for (int i = 0; i < kMovers; ++i) {
            b2Body* m = movers[static_cast<size_t>(i)];
            const b2Vec2 target = moverBase[static_cast<size_t>(i)] + b2Vec2(MoverX(i, step), 0);
            m->SetLinearVelocity((1.0f / kDt) * (target - m->GetPosition()));
        }
        // The last argument wakes the gun; a sleeping body would ignore the impulse.
        if (ShotAt(step)) gun->ApplyLinearImpulse({0.5f, 6}, gun->GetPosition() + b2Vec2(0.4f, 0), true);
        world->Step(kDt, 8, 3);
        // Only dynamic bodies are read back, as the game itself sets where the kinematic ones go.
        for (size_t i = 0; i < dynamics.size(); ++i) poses[i] = dynamics[i]->GetTransform();
        ++step;
    }
};

// 10 simulated seconds: 20 shots and nearly four mover swings, so that buffers have grown before
// anything is counted.
constexpr int kWarmUp = 500;

// Warms a built scene up, steps it for the benchmark, and reports allocations and time per step.
template <class Scene>
void MeasureSteps(benchmark::State& state, Scene& scene) {
    for (int i = 0; i < kWarmUp; ++i) scene.Step();
    const long long before = bench::allocations.load();
    long long steps = 0;
    for (auto _ : state) {
        scene.Step();
        ++steps;
    }
    // The right side is evaluated before the left, so the allocation for the new counters entry is
    // not counted.
    state.counters["allocs_per_step"] =
        static_cast<double>(bench::allocations.load() - before) / static_cast<double>(steps);
    // A rate inverted is seconds per step: 1000 steps in 0.02 s are 50,000 per second, shown as 20
    // us.
    state.counters["time_per_step"] =
        benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_EnginePhysicsStep(benchmark::State& state) {
    EngineScene scene;
    scene.Build();
    MeasureSteps(state, scene);
    state.counters["bodies"] = kx::PhysicsWorld::bodyCount();
}
BENCHMARK(BM_EnginePhysicsStep);

void BM_RawBox2DStep(benchmark::State& state) {
    RawScene scene;
    scene.Build();
    MeasureSteps(state, scene);
    state.counters["bodies"] = scene.world->GetBodyCount() - 1;  // without the joint anchor
}
BENCHMARK(BM_RawBox2DStep);

// The two side by side, in alternating blocks so that both see the same machine state; the
// median of the block ratios.
void PrintRatio() {
    EngineScene engine;
    RawScene raw;
    engine.Build();
    raw.Build();
    for (int i = 0; i < kWarmUp; ++i) {
        engine.Step();
        raw.Step();
    }
    using Clock = std::chrono::steady_clock;
    // An odd number of blocks has a true middle value. Both scenes run the same step numbers in a
    // block, with 2000 / 25 = 80 shots each.
    constexpr int kBlocks = 41, kPerBlock = 2000;
    std::vector<double> ratios, engineUs, rawUs;
    for (int b = 0; b < kBlocks; ++b) {
        const auto t0 = Clock::now();
        for (int i = 0; i < kPerBlock; ++i) engine.Step();
        const auto t1 = Clock::now();
        for (int i = 0; i < kPerBlock; ++i) raw.Step();
        const auto t2 = Clock::now();
        const double e = std::chrono::duration<double, std::micro>(t1 - t0).count() / kPerBlock;
        const double r = std::chrono::duration<double, std::micro>(t2 - t1).count() / kPerBlock;
        engineUs.push_back(e);
        rawUs.push_back(r);
        // Divided within the block, so the printed ratio is the median of these and may differ
        // from the ratio of the two medians.
        ratios.push_back(e / r);
    }
    // Takes a copy because nth_element reorders it; with 41 values the result is the one at index
    // 20.
    auto median = [](std::vector<double> v) {
        std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    std::printf("paired blocks: engine %.2f us/step, raw Box2D %.2f us/step, ratio %.3f (median of %d)\n",
                median(engineUs), median(rawUs), median(ratios), kBlocks);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize removes the flags it knows from argv; anything left over ends the run with an
    // error.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Only the variable's presence counts, so even "0" turns the comparison off. A benchmark
    // filter does not.
    if (!std::getenv("KESTRIX_BENCH_NO_PAIRED")) PrintRatio();  // set it to profile one benchmark alone
    return 0;
}

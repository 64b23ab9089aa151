// A headless frame of a real run on the busiest level against raw Box2D stepping the same bodies:
// at the start of each block the solver's bodies of the run (every collider in the world, with its
// body's type, pose, velocity and mass) are copied into a world of our own, which then steps as many
// fixed steps as the run did in that block, kinematic bodies carried by their velocity and begin
// contacts recorded, as any game would need. "ratio" is the run's time over the raw time: what the
// game adds to the physics it cannot avoid (logic, streaming, tweens, routines, syncing).
// Two runs: the steady climb of the other run benchmarks (a kinematic gun, a shot and a coin burst
// every 12 frames), and the stored solution of the busiest level played as the player did.
// Traps when reading the ratio: the raw world is built fresh for each block (its bodies packed
// together, every fixed shape on one ground body), the run's is long-lived and streamed with a
// body per fixed collider, so the same Box2D step takes longer in the run's world for the same
// work; and Box2D's own profiling clock reads, a few per island each step, count on both sides.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <map>
#include <vector>

#include "app/sim/Replay.h"
#include "engine/core/Find.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/services/config/Paths.h"
#include "support/RunDriver.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kDegToRad = 0.017453292f;
constexpr int kBlocks = 7;
constexpr int kFramesPerBlock = 300;

class BeginContacts final : public b2ContactListener {
public:
    void BeginContact(b2Contact* c) override {
        if (count < events.size()) events[count++] = {c->GetFixtureA(), c->GetFixtureB()};
    }
    std::array<std::pair<b2Fixture*, b2Fixture*>, 1024> events{};
    std::size_t count = 0;
};

// The run's solver bodies, copied.
struct RawWorld {
    b2World world{b2Vec2(0.0f, -9.81f)};
    BeginContacts contacts;
    int bodies = 0;

    // `climber`: the body the driver carries up at the climbing pace (none: every body as it moves).
    explicit RawWorld(const kx::Rigidbody* climber) {
        world.SetContactListener(&contacts);
        const kx::Vector3 g = kx::PhysicsWorld::gravity();
        world.SetGravity(b2Vec2(g.x, g.y));
        b2BodyDef groundDef;
        b2Body* ground = world.CreateBody(&groundDef);
        std::map<kx::Rigidbody*, b2Body*> made;
        for (kx::Collider* c : kx::FindObjectsOfType<kx::Collider>()) {
            if (!c->inWorld()) continue;
            kx::Rigidbody* rb = c->attachedRigidbody();
            b2Body* body = ground;
            if (rb != nullptr && rb->inWorld()) {
                b2Body*& slot = made[rb];
                if (slot == nullptr) {
                    b2BodyDef def;
                    def.type = rb->isKinematic() ? b2_kinematicBody : b2_dynamicBody;
                    const kx::Vector3 p = rb->position();
                    def.position.Set(p.x, p.y);
                    def.angle = rb->rotationZDegrees() * kDegToRad;
                    const kx::Vector3 v = rb->velocity();
                    def.linearVelocity.Set(v.x, v.y);
                    def.angularVelocity = rb->angularVelocity().z * kDegToRad;
                    if (rb == climber) def.linearVelocity.Set(0.0f, bench::kClimbPerFrame * 60.0f);
                    def.linearDamping = rb->drag();
                    def.angularDamping = rb->angularDrag();
                    def.bullet = rb->continuous();
                    def.gravityScale = rb->useGravity() ? 1.0f : 0.0f;
                    slot = world.CreateBody(&def);
                    ++bodies;
                }
                body = slot;
            }
            // The shape where the collider stands, in its body's frame.
            const kx::Transform& t = c->transform();
            const kx::Vector3 centre = t.TransformPoint(c->center());
            const kx::Vector3 scale = t.lossyScale();
            const b2Vec2 local = body->GetLocalPoint(b2Vec2(centre.x, centre.y));
            const float angle = t.eulerAngles().z * kDegToRad - body->GetAngle();
            b2FixtureDef fd;
            fd.isSensor = c->isTrigger();
            fd.friction = c->friction();
            fd.restitution = c->bounciness();
            fd.density = 1.0f;
            b2PolygonShape box;
            b2CircleShape circle;
            if (const auto* bc = dynamic_cast<const kx::BoxCollider*>(c)) {
                const kx::Vector3 s = bc->size();
                box.SetAsBox(std::max(0.005f, 0.5f * std::abs(s.x * scale.x)),
                             std::max(0.005f, 0.5f * std::abs(s.y * scale.y)), local, angle);
                fd.shape = &box;
            } else if (const auto* cc = dynamic_cast<const kx::CircleCollider*>(c)) {
                circle.m_p = local;
                circle.m_radius = std::max(0.005f, cc->radius() * std::max(std::abs(scale.x), std::abs(scale.y)));
                fd.shape = &circle;
            } else {
                continue;
            }
            body->CreateFixture(&fd);
        }
        for (auto& [rb, body] : made) {
            if (body->GetType() != b2_dynamicBody) continue;
            b2MassData m;
            m.mass = rb->mass();
            const kx::Vector3 com = rb->centerOfMass();
            m.center.Set(com.x, com.y);
            m.I = rb->inertia() + m.mass * b2Dot(m.center, m.center);
            body->SetMassData(&m);
        }
    }

    void Steps(std::uint64_t n) {
        for (std::uint64_t i = 0; i < n; ++i) {
            contacts.count = 0;
            world.Step(0.02f, 8, 3);
        }
    }
};

void BM_RunFrameAgainstRawBox2D(benchmark::State& state) {
    bench::Prepare();
    GameController& gc = bench::StartRun();
    int frame = 0;
    for (int i = 0; i < 300; ++i) bench::ClimbFrame(gc, frame++);  // warm: every pool has been drawn on
    double bestRun = 1e30, bestRaw = 1e30;
    int bodies = 0;
    for (auto _ : state) {
        for (int block = 0; block < kBlocks; ++block) {
            RawWorld raw(gc.mGun->rb);  // the bodies as they stand now
            bodies = raw.bodies;
            const std::uint64_t stepsBefore = kx::PhysicsWorld::stepCount();
            const auto t0 = Clock::now();
            for (int i = 0; i < kFramesPerBlock; ++i) bench::ClimbFrame(gc, frame++);
            const auto t1 = Clock::now();
            const std::uint64_t steps = kx::PhysicsWorld::stepCount() - stepsBefore;
            raw.Steps(steps);
            const auto t2 = Clock::now();
            bestRun = std::min(bestRun, std::chrono::duration<double>(t1 - t0).count());
            bestRaw = std::min(bestRaw, std::chrono::duration<double>(t2 - t1).count());
        }
    }
    state.counters["run_us/frame"] = bestRun * 1e6 / kFramesPerBlock;
    state.counters["raw_us/frame"] = bestRaw * 1e6 / kFramesPerBlock;
    state.counters["ratio"] = bestRaw > 0 ? bestRun / bestRaw : 0.0;
    state.counters["bodies"] = bodies;
    state.counters["solverBodies"] = kx::PhysicsWorld::bodyCount();
    kx::Engine::Reset();
}
BENCHMARK(BM_RunFrameAgainstRawBox2D)->Iterations(1)->Unit(benchmark::kMillisecond);

// The whole stored solution, block by block; the ratio is of the totals (blocks differ).
void BM_ReplayFrameAgainstRawBox2D(benchmark::State& state) {
    bench::Prepare();
    const kestrix::Replay replay = kestrix::Replay::Load(kx::Paths::assetsDir() / "replays" / "level_080.json");
    double run = 0, rawTime = 0;
    long frames = 0;
    for (auto _ : state) {
        kestrix::RunSim sim;
        std::string error;
        if (!sim.Start(replay.setup, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        std::size_t cursor = 0;
        while (!sim.done()) {
            RawWorld raw(nullptr);
            const std::uint64_t stepsBefore = kx::PhysicsWorld::stepCount();
            const auto t0 = Clock::now();
            for (int i = 0; i < kFramesPerBlock && !sim.done(); ++i)
                sim.Step(kestrix::FingerAt(replay.taps, sim.frame(), cursor));
            const auto t1 = Clock::now();
            raw.Steps(kx::PhysicsWorld::stepCount() - stepsBefore);
            const auto t2 = Clock::now();
            run += std::chrono::duration<double>(t1 - t0).count();
            rawTime += std::chrono::duration<double>(t2 - t1).count();
        }
        frames += sim.frame();
        if (sim.result().outcome != replay.outcome) state.SkipWithError("the solution no longer finishes");
    }
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["run_us/frame"] = run * 1e6 / static_cast<double>(frames);
    state.counters["raw_us/frame"] = rawTime * 1e6 / static_cast<double>(frames);
    state.counters["ratio"] = rawTime > 0 ? run / rawTime : 0.0;
    kx::Engine::Reset();
}
BENCHMARK(BM_ReplayFrameAgainstRawBox2D)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

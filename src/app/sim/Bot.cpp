#include "app/sim/Bot.h"

#include <cmath>
#include <string>

#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"
#include "game/GameController.h"
#include "game/Gun.h"

namespace kestrix {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Habit {
    float cone;     // fire when the kick's upward share is at least this
    float riseMax;  // units/s: no shot while rising faster
    float lead;     // frames of spin to lead the aim by
    float skip;     // chance of letting a good moment go by
};

Habit HabitOf(int k) {
    static constexpr Habit kBase[] = {
        {0.80f, 3.0f, 1.0f, 0.0f}, {0.70f, 4.0f, 1.0f, 0.0f}, {0.90f, 2.0f, 1.0f, 0.0f},
        {0.60f, 5.0f, 2.0f, 0.0f}, {0.85f, 1.0f, 0.0f, 0.0f}, {0.75f, 6.0f, 2.0f, 0.0f},
    };
    const int n = static_cast<int>(std::size(kBase));
    Habit h = kBase[k % n];
    if (k >= n) h.skip = 0.05f * static_cast<float>(1 + (k / n) % 6);  // later rounds vary the timing
    return h;
}

}  // namespace

BotRun Bot::Attempt(const SimSetup& setup, int k) {
    BotRun run;
    RunSim sim;
    std::string error;
    if (!sim.Start(setup, error)) return run;
    const Habit habit = HabitOf(k);
    kx::Rng dice(static_cast<std::uint32_t>(setup.level * 7919 + k * 104729 + 1));
    bool down = false;
    for (;;) {
        GameController& gc = sim.controller();
        const Gun& gun = *gc.mGun;
        bool want = false;
        if (!down) {
            const kx::Rigidbody& rb = *gun.rb;
            const kx::Vector3 front = gun.gunPoint_1->position();
            const kx::Vector3 rear = gun.gunPoint_2->position();
            float ax = front.x - rear.x, ay = front.y - rear.y;
            const float len = std::sqrt(ax * ax + ay * ay);
            if (len > 1e-5f) {
                ax /= len;
                ay /= len;
            }
            // Lead the aim by the spin (degrees per second about z).
            const float turn = rb.angularVelocity().z * 0.017453292f * kFrame * habit.lead;
            const float upShare = ax * std::sin(turn) + ay * std::cos(turn);
            const bool hanging = rb.isKinematic();
            const bool low = gun.transform().position().y < gc.cameraPosY - 0.25f * gc.frustumHeight;
            const bool good = upShare >= habit.cone && (rb.velocity().y <= habit.riseMax || low);
            want = hanging || (good && !(habit.skip > 0 && dice.value() < habit.skip));
        }
        if (want != down) run.taps.push_back(sim.frame());
        down = want;
        if (!sim.Step(down)) break;
    }
    run.result = sim.result();
    return run;
}

BotRun Bot::Solve(const SimSetup& setup, int attempts, int& tried) {
    BotRun best;
    tried = 0;
    for (int k = 0; k < attempts; ++k) {
        BotRun run = Attempt(setup, k);
        ++tried;
        const bool better =
            best.taps.empty() || run.result.floor > best.result.floor || run.result.outcome == SimOutcome::Finished;
        if (better) best = std::move(run);
        if (best.result.outcome == SimOutcome::Finished) break;
    }
    return best;
}

}  // namespace kestrix

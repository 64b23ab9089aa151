#include "app/sim/Bot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/sim/Replay.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"
#include "game/Balk.h"
#include "game/GameController.h"
#include "game/Gun.h"

namespace kestrix {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Habit {
    float cone;       // fire when the kick's upward share is at least this
    float riseMax;    // units/s: no shot while rising faster
    float lead;       // frames of spin to lead the aim by
    float skip;       // chance of letting a good moment go by
    float panic;      // share of the half view below the centre at which the cone is widest
    float floorCone;  // the widest cone
    float lastDitch;  // share of the half view below the centre past which any shot goes
};

constexpr int kHabits = 6;
constexpr int kGiveUpFrames = 120;
constexpr std::size_t kKept = 6;
constexpr long kNoClimbFrames = 20 * 60;  // a run that has not climbed for 20 s is given up
constexpr int kRestartStale = 300;        // tries without a higher run before the search starts afresh
constexpr float kAutomatic = 0.5f;        // seconds between held shots below which a gun is automatic

Habit HabitOf(int k) {
    static constexpr Habit kBase[] = {
        {0.80f, 3.0f, 1.0f, 0.0f, 0.8f, 0.0f, 0.7f},  {0.70f, 4.0f, 1.0f, 0.0f, 0.6f, -0.3f, 0.6f},
        {0.90f, 2.0f, 1.0f, 0.0f, 0.9f, 0.2f, 0.8f},  {0.60f, 5.0f, 2.0f, 0.0f, 0.5f, -0.5f, 0.5f},
        {0.85f, 1.0f, 0.0f, 0.0f, 0.7f, 0.0f, 0.65f}, {0.75f, 6.0f, 2.0f, 0.0f, 1.0f, 0.3f, 0.75f},
    };
    const int n = static_cast<int>(std::size(kBase));
    Habit h = kBase[k % n];
    if (k >= n) h.skip = 0.05f * static_cast<float>(1 + (k / n) % 6);  // later rounds vary the timing
    return h;
}

// A fixed ledge just above the gun (in view, placed in the course) turns the wanted heading away
// from it, toward its nearer end; otherwise the heading is straight up.
kx::Vector2 Heading(const GameController& gc, kx::Vector3 gun) {
    constexpr float kAbove = 3.5f;
    constexpr float kHalfLedge = 1.5f;  // a balk is 3 wide
    constexpr float kLean = 0.6f;
    for (const Balk* b : gc.balksObj) {
        if (!b->busy) continue;
        const kx::Vector3 p = b->objTR->position();
        const float dy = p.y - gun.y;
        const float dx = gun.x - p.x;
        if (dy <= 0.2f || dy > kAbove || std::abs(dx) > kHalfLedge + 0.6f) continue;
        const float side = dx >= 0.0f ? 1.0f : -1.0f;
        return glm::normalize(kx::Vector2(side * kLean, 1.0f));
    }
    return {0.0f, 1.0f};
}

}  // namespace

BotRun Bot::Attempt(const SimSetup& setup, int habitIndex, std::uint32_t seed, const std::vector<long>& prefix,
                    long from) {
    BotRun run;
    RunSim sim;
    std::string error;
    if (!sim.Start(setup, error)) return run;
    const Habit habit = HabitOf(habitIndex);
    kx::Rng dice(seed);
    for (long t : prefix)
        if (t < from) run.taps.push_back(t);
    std::size_t cursor = 0;
    bool down = run.taps.size() % 2 == 1;  // a finger still held lifts at the habit's first frame
    int still = 0;                         // frames the gun has hardly moved
    float highest = -1e9f;
    long highestAt = 0;
    for (;;) {
        if (sim.frame() < from) {
            if (!sim.Step(FingerAt(run.taps, sim.frame(), cursor))) break;
            continue;
        }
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
            // Where to go: straight up, or round a ledge in view just above the gun.
            const kx::Vector2 aim = Heading(gc, gun.transform().position());
            const float kx_ = ax * std::cos(turn) - ay * std::sin(turn);
            const float ky_ = ax * std::sin(turn) + ay * std::cos(turn);
            const float upShare = kx_ * aim.x + ky_ * aim.y;
            const bool hanging = rb.isKinematic();
            // The lower in the view a falling gun is, the less upright a kick it settles for.
            const float drop = (gc.cameraPosY - gun.transform().position().y) / (0.5f * gc.frustumHeight);
            const float urgency = rb.velocity().y < 0.0f ? std::clamp(drop / habit.panic, 0.0f, 1.0f) : 0.0f;
            // The last bullets go only on a straighter kick, unless the fall forces it.
            const float spare = static_cast<float>(gc.bullets) / static_cast<float>(std::max(gun.bulletsMax, 1));
            const float choosy = spare < 0.34f ? 0.08f : 0.0f;
            const float cone = std::min(habit.cone + choosy, 0.98f) - urgency * (habit.cone - habit.floorCone);
            // An automatic's single kick is small, so its climb comes from kicks stacked while it rises:
            // it keeps firing until one more kick would pass the speed cap.
            const bool automatic = gun.shootSpeed < kAutomatic;
            const float kick = gun.shootForce / std::max(rb.mass(), 1e-3f);
            const float riseMax = automatic ? std::max(habit.riseMax, gun.shootForce - kick) : habit.riseMax;
            const bool good = upShare >= cone && rb.velocity().y <= riseMax;
            // Near the bottom with the gun barely turning, any kick helps: it sets the gun spinning.
            const bool lastDitch =
                drop > habit.lastDitch && rb.velocity().y < 0.0f && std::abs(rb.angularVelocity().z) < 150.0f;
            const bool letGo = habit.skip > 0 && urgency < 0.5f && dice.value() < habit.skip;
            // A gun lying still on a ledge waits for nothing: any kick moves it on.
            still = rb.velocity().y > -0.2f && rb.velocity().y < 0.2f && std::abs(rb.angularVelocity().z) < 30.0f
                        ? still + 1
                        : 0;
            want = hanging || lastDitch || still > 45 || (good && !letGo);
            // Out of bullets on a ledge, or no higher for long: a player would start again.
            if (gun.transform().position().y > highest) {
                highest = gun.transform().position().y;
                highestAt = sim.frame();
            }
            if ((gc.bullets == 0 && still > kGiveUpFrames) || sim.frame() - highestAt > kNoClimbFrames) {
                sim.GiveUp();
                break;
            }
        }
        if (want != down) run.taps.push_back(sim.frame());
        down = want;
        if (!sim.Step(down)) break;
    }
    run.result = sim.result();
    return run;
}

BotRun Bot::Solve(const SimSetup& setup, int attempts, int& tried, std::uint32_t salt) {
    kx::Rng dice(static_cast<std::uint32_t>(setup.level * 7919 + setup.gun * 131 + 17) + salt * 104729u);
    // The highest runs found so far, best first; new tries start from one of them.
    std::vector<BotRun> kept;
    BotRun best;  // the highest of the searches given up
    tried = 0;
    int stale = 0;  // tries since the best last improved
    for (int k = 0; k < attempts; ++k) {
        ++tried;
        BotRun run;
        if (k < kHabits || kept.empty() || k % 8 == 0) {
            run = Attempt(setup, k < kHabits ? k : dice.Range(0, kHabits * 4), dice.NextUInt());
        } else {
            const BotRun& from =
                dice.value() < 0.6f ? kept.front() : kept[dice.Range(0, static_cast<int>(kept.size()))];
            // Go back before the run stopped climbing: further the longer the search has been stuck.
            const int reach = 40 + std::min(stale, 30) * 15;
            const long at = std::max(0L, from.result.topFrame - dice.Range(10, reach));
            run = Attempt(setup, dice.Range(0, kHabits * 4), dice.NextUInt(), from.taps, at);
        }
        const bool finished = run.result.outcome == SimOutcome::Finished;
        const bool higher = kept.empty() || run.result.top > kept.front().result.top + 0.05f;
        stale = higher || finished ? 0 : stale + 1;
        if (finished) return run;
        // Branching off the same best runs for this long means they lead nowhere: start afresh.
        if (stale >= kRestartStale) {
            best = kept.empty() || best.result.top > kept.front().result.top ? best : kept.front();
            kept.clear();
            stale = 0;
            continue;
        }
        // Keep it unless it only repeats a height already kept.
        bool repeat = false;
        for (const BotRun& r : kept) repeat = repeat || std::abs(r.result.top - run.result.top) < 0.05f;
        if (!repeat) {
            kept.push_back(std::move(run));
            std::sort(kept.begin(), kept.end(),
                      [](const BotRun& a, const BotRun& b) { return a.result.top > b.result.top; });
            if (kept.size() > kKept) kept.pop_back();
        }
    }
    if (!kept.empty() && kept.front().result.top > best.result.top) best = kept.front();
    return best;
}

}  // namespace kestrix

#pragma once
// The reference player: it taps, and it sees only what a player sees — the gun's pose, its motion
// and where it stands in the view. It fires when the kick would carry the gun upwards (the muzzle's
// recoil direction, led by the spin, within a cone about straight up) and the gun is not already
// rising fast. Each attempt plays a different variant (cone, speed limit, lead, and a seeded habit
// of letting some chances go by), re-simulating the run from the start: runs are deterministic, so
// a found solution is the exact list of its taps.
#include <vector>

#include "app/sim/RunSim.h"

namespace kestrix {

struct BotRun {
    SimResult result;
    std::vector<long> taps;  // as in a replay
};

class Bot {
public:
    // Attempt `k` (0, 1, ...) of `setup`.
    static BotRun Attempt(const SimSetup& setup, int k);
    // Attempts 0 .. attempts-1 until one finishes; else the one that climbed highest.
    // `tried` is how many it played.
    static BotRun Solve(const SimSetup& setup, int attempts, int& tried);
};

}  // namespace kestrix

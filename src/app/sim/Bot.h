#pragma once
// The reference player: it taps, and it sees only what a player sees — the gun's pose, its motion
// and where it stands in the view. It fires when the kick would carry the gun upwards (the muzzle's
// direction, led by the spin, within a cone about straight up) and the gun is not already rising
// fast (an automatic fires on while rising, up to the speed cap less one kick); the lower a falling
// gun is in the view, the wider the cone, and near the bottom any shot goes.
//
// Solving a level is a search over tap timings by re-simulation (runs are deterministic): keep the
// run that climbed highest, go back a little before it failed, keep its taps up to there and play on
// with another habit (cone, speed limit, lead, a seeded share of chances let go by). Each try plays
// the whole run again from frame 0, so a found solution is exactly the list of its taps.
#include <vector>

#include "app/sim/RunSim.h"

namespace kestrix {

struct BotRun {
    SimResult result;
    std::vector<long> taps;  // as in a replay
};

class Bot {
public:
    // Plays `setup`: the taps of `prefix` before frame `from`, then habit `habit` seeded by `seed`.
    static BotRun Attempt(const SimSetup& setup, int habit, std::uint32_t seed, const std::vector<long>& prefix = {},
                          long from = 0);
    // Up to `attempts` runs until one finishes; else the best found. `tried` is how many it played.
    // `salt` picks another, independent search of the same level (0: the one the replays were made by).
    static BotRun Solve(const SimSetup& setup, int attempts, int& tried, std::uint32_t salt = 0);
};

}  // namespace kestrix

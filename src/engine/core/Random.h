#pragma once
// A xorshift128 generator written out here, so a seed gives the same sequence with every compiler
// and standard library. `Random` is the one global generator of the game; `Rng` is for code that
// needs its own stream (effects that must not disturb a seeded course).
#include <array>
#include <cstdint>

namespace kx {

class Rng {
public:
    explicit Rng(std::uint32_t seed = 0x2545F491u) { InitState(seed); }
    void InitState(std::uint32_t seed);
    std::uint32_t NextUInt();
    // In [0, 1], both ends included.
    float value();
    // See Random::Range.
    int Range(int minInclusive, int maxExclusive);
    // Both ends included.
    float Range(float minInclusive, float maxInclusive);
    // The whole state, so a recorded run can start its generator exactly where the player's did.
    std::array<std::uint32_t, 4> state() const { return {x_, y_, z_, w_}; }
    void SetState(const std::array<std::uint32_t, 4>& s);

private:
    std::uint32_t x_, y_, z_, w_;
};

class Random {
public:
    static void InitState(std::uint32_t seed) { global().InitState(seed); }
    static float value() { return global().value(); }
    // A whole number from minInclusive up to maxExclusive - 1. When max < min the two swap roles
    // (max + 1 .. min); when equal, min.
    static int Range(int minInclusive, int maxExclusive) { return global().Range(minInclusive, maxExclusive); }
    static float Range(float minInclusive, float maxInclusive) { return global().Range(minInclusive, maxInclusive); }
    static Rng& global();
};

}  // namespace kx

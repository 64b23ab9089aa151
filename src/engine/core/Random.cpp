/*
 * Implements the generator: seeding, one step of the four-word state, and the mapping of its
 * output to floats and ranges.
 */
#include "engine/core/Random.h"

namespace kx {

void Rng::InitState(std::uint32_t seed) {
    // Spread the seed over the four words; xorshift must never hold all zeros.
    x_ = seed;
    // Seed 0 gives y_ = 1 and z_ = 1812433254, so even that seed leaves a usable state.
    y_ = x_ * 1812433253u + 1u;
    z_ = y_ * 1812433253u + 1u;
    w_ = z_ * 1812433253u + 1u;
    if ((x_ | y_ | z_ | w_) == 0) w_ = 1;
}

void Rng::SetState(const std::array<std::uint32_t, 4>& s) {
    x_ = s[0];
    y_ = s[1];
    z_ = s[2];
    w_ = s[3];
    // From four zero words each step would yield zero again, for ever.
    if ((x_ | y_ | z_ | w_) == 0) w_ = 1;
}

std::uint32_t Rng::NextUInt() {
    const std::uint32_t t = x_ ^ (x_ << 11);
    x_ = y_;
    y_ = z_;
    z_ = w_;
    w_ = w_ ^ (w_ >> 19) ^ t ^ (t >> 8);
    return w_;
}

float Rng::value() {
    // 23 random bits over 2^23 - 1 steps, so 0 and 1 are both reachable.
    return static_cast<float>(NextUInt() & 0x7FFFFFu) / 8388607.0f;
}

int Rng::Range(int minInclusive, int maxExclusive) {
    if (minInclusive == maxExclusive) return minInclusive;
    // Range(5, 2) gives lo = 3 and span = 3, so the results are 3 to 5. The 64-bit types keep the
    // span from overflowing when the bounds lie far apart.
    const std::int64_t lo = minInclusive < maxExclusive ? minInclusive : static_cast<std::int64_t>(maxExclusive) + 1;
    const std::int64_t span = minInclusive < maxExclusive ? static_cast<std::int64_t>(maxExclusive) - minInclusive
                                                          : static_cast<std::int64_t>(minInclusive) - maxExclusive;
    return static_cast<int>(lo + static_cast<std::int64_t>(NextUInt() % static_cast<std::uint64_t>(span)));
}

float Rng::Range(float minInclusive, float maxInclusive) {
    const float t = value();
    return minInclusive + (maxInclusive - minInclusive) * t;
}

Rng& Random::global() {
    static Rng rng;
    return rng;
}

}  // namespace kx

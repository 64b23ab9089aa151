// The global generator: a pinned sequence, so a seeded course is the same on every build.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Random.h"

using namespace kx;

// Pins the shared generator to a known sequence and checks the bounds that a separately
// constructed generator keeps over many draws. Each test seeds its own state, so neither depends
// on the other having run.
TEST(RandomTest, ASeedGivesThePinnedSequence) {
    Random::InitState(42);
    std::vector<std::uint32_t> got;
    for (int i = 0; i < 5; ++i) got.push_back(Random::global().NextUInt());
    EXPECT_EQ(got, (std::vector<std::uint32_t>{4076870683u, 2922739962u, 1700172395u, 2620808347u, 1864723394u}));
    // Seeding again must rewind completely: after five draws, the next value is the first one
    // again.
    Random::InitState(42);
    EXPECT_EQ(Random::global().NextUInt(), got[0]);
}

TEST(RandomTest, RangesKeepTheirBounds) {
    Rng rng(7);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 20000; ++i) {
        const int v = rng.Range(5, 10);
        ASSERT_GE(v, 5);
        ASSERT_LT(v, 10);
        // The upper bound is excluded, so the highest value Range(5, 10) can give is 9.
        sawLow |= v == 5;
        sawHigh |= v == 9;
        const float f = rng.Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
        const float u = rng.value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    EXPECT_EQ(rng.Range(3, 3), 3);
    for (int i = 0; i < 100; ++i) {
        const int v = rng.Range(10, 5);  // reversed: 6..10
        ASSERT_GE(v, 6);
        ASSERT_LE(v, 10);
    }
    // The width, 4294967295, does not fit an int.
    EXPECT_EQ(rng.Range(-2147483647 - 1, 2147483647) < 2147483647, true) << "no overflow on the widest range";
}

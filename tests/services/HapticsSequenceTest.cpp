// Walking a haptic pattern in time: when each pulse begins, and what a bad pattern becomes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/services/haptics/HapticsSequence.h"

namespace {

// Three pulses beginning at 0, 0.15 and 0.30 s. Their low strengths 0.2, 0.4 and 0.6 differ, so a
// test can tell from that one value which pulse it got.
kx::HapticPattern Three() {
    kx::HapticPattern p;
    p.pulses[0] = {0.2f, 0.3f, 0.10f, 0.05f};  // next at 0.15
    p.pulses[1] = {0.4f, 0.5f, 0.05f, 0.10f};  // next at 0.30
    p.pulses[2] = {0.6f, 0.7f, 0.08f, 0.00f};
    p.count = 3;
    return p;
}

TEST(HapticsSequence, PulsesBeginAtOnceThenEachAfterTheLengthAndGapBeforeIt) {
    kx::HapticsSequence seq;
    seq.Start(Three());
    // Advance takes the seconds since the previous call and returns the pulse that begins now, or
    // null. A step of 0 right after Start already gives the first pulse.
    const kx::HapticPulse* p = seq.Advance(0);
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p->low, 0.2f);
    // Steps add up over the calls: 0.14 is short of 0.15, and the next 0.02 makes 0.16 and passes
    // it.
    EXPECT_EQ(seq.Advance(0.14f), nullptr);
    p = seq.Advance(0.02f);  // 0.16
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p->low, 0.4f);
    EXPECT_EQ(seq.Advance(0.13f), nullptr);  // 0.29
    // The sum is now 0.31, past the 0.30 where the third pulse begins.
    p = seq.Advance(0.02f);
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p->low, 0.6f);
    // False as soon as the last pulse has begun, although its own 0.08 s are not over: pending()
    // is about pulses still to begin.
    EXPECT_FALSE(seq.pending());
    EXPECT_EQ(seq.Advance(1.0f), nullptr);
}

TEST(HapticsSequence, ALongFrameGivesOnlyTheLatestDuePulseAndStartReplacesThePattern) {
    kx::HapticsSequence seq;
    seq.Start(Three());
    ASSERT_NE(seq.Advance(0), nullptr);
    // At 0.5 s both 0.15 and 0.30 have passed. The second pulse is skipped, since its time is
    // over, and is not handed out late by a following call.
    const kx::HapticPulse* p = seq.Advance(0.5f);  // the second and third are both due
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p->low, 0.6f);
    EXPECT_FALSE(seq.pending());

    seq.Start(Three());
    // Takes the first pulse so that the pattern is replaced while two more are waiting.
    ASSERT_NE(seq.Advance(0), nullptr);
    kx::HapticPattern one;
    one.pulses[0] = {1.0f, 1.0f, 0.05f, 0};
    one.count = 1;
    seq.Start(one);
    p = seq.Advance(0);
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p->low, 1.0f);
    // A full second would reach both old start times, 0.15 and 0.30, had they survived the second
    // Start.
    EXPECT_EQ(seq.Advance(1.0f), nullptr) << "nothing of the replaced pattern is left";
}

TEST(HapticsSequence, BadPatternsAreMadeSafe) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        kx::HapticPulse in;
        kx::HapticPulse out;
    };
    // Each field is brought into range by itself: NaN and negative values become 0, strengths stop
    // at 1, and length and gap stop at kMaxSeconds.
    const Case cases[] = {
        {"NaN everywhere", {nan, nan, nan, nan}, {0, 0, 0, 0}},
        {"negative", {-1, -0.5f, -2, -3}, {0, 0, 0, 0}},
        {"too strong, too long",
         {3, inf, inf, 10},
         {1, 1, kx::HapticsSequence::kMaxSeconds, kx::HapticsSequence::kMaxSeconds}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kx::HapticPattern p;
        p.pulses[0] = c.in;
        p.count = 1;
        kx::HapticsSequence seq;
        seq.Start(p);
        const kx::HapticPulse* got = seq.Advance(0);
        // A bad pulse is still handed out with corrected values and not dropped, so it keeps its
        // place in the pattern.
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(got->low, c.out.low);
        EXPECT_EQ(got->high, c.out.high);
        EXPECT_EQ(got->seconds, c.out.seconds);
        EXPECT_EQ(got->gap, c.out.gap);
    }

    for (int count : {-1, 0}) {
        // The pulses themselves are good, so only the count can make the pattern empty.
        kx::HapticPattern p = Three();
        p.count = count;
        kx::HapticsSequence seq;
        seq.Start(p);
        EXPECT_EQ(seq.Advance(0), nullptr) << count;
    }
    kx::HapticPattern many = Three();
    // A count past the end of the array must be cut to kMaxPulses, or the walk would read beyond
    // it.
    many.count = 99;
    kx::HapticsSequence seq;
    seq.Start(many);
    int pulses = 0;
    // The first step of 0 collects the pulse that begins at once. The other 99 steps of 0.01 s
    // cover nearly a second, and each call that returns a pulse adds 1.
    for (int i = 0; i < 100; ++i) pulses += seq.Advance(i == 0 ? 0.0f : 0.01f) != nullptr;
    EXPECT_EQ(pulses, kx::HapticPattern::kMaxPulses);
    EXPECT_EQ(seq.Advance(nan), nullptr);
}

}  // namespace

// Easing curves: exact ends, known values, and the mirror relations between In, Out and InOut.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/Ease.h"

using namespace kx;

namespace {

// Does no range check: callers must keep i from 0 to kEaseCount - 1.
Ease At(int i) { return static_cast<Ease>(i); }

TEST(Ease, EveryCurveStartsAndEndsExactly) {
    // Pairs of parameter and period, with negative and zero ones among them. The ends are compared
    // with ==, so no pair may leave even a rounding error there.
    const float params[][2] = {{-1, -1}, {0, 0}, {1, 0.3f}, {2.5f, 0.2f}};
    for (int i = 0; i < kEaseCount; ++i) {
        const Ease e = At(i);
        SCOPED_TRACE(EaseName(e));
        EXPECT_EQ(EvaluateEase(e, 0.0f), 0.0f);
        EXPECT_EQ(EvaluateEase(e, 1.0f), 1.0f);
        EXPECT_EQ(EvaluateEase(e, -0.5f), 0.0f);  // clamped
        EXPECT_EQ(EvaluateEase(e, 1.5f), 1.0f);
        for (auto& p : params) {
            EXPECT_EQ(EvaluateEase(e, 0.0f, p[0], p[1]), 0.0f);
            EXPECT_EQ(EvaluateEase(e, 1.0f, p[0], p[1]), 1.0f);
        }
    }
}

TEST(Ease, KnownValues) {
    // A row that gives only three values gets param -1 and period 0, which means both defaults.
    struct Case {
        Ease ease;
        float t;
        float expected;
        float param = -1;  // -1: the curve's default
        float period = 0;
    };
    // Many rows follow from one another. InQuad at 0.5 is 0.5 * 0.5 = 0.25, and OutQuad is 1 -
    // 0.25 = 0.75. InBounce at 0.5 is 1 - 0.765625 = 0.234375, and InOutBounce at 0.25 is half of
    // that, 0.1171875.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.5f, 0.5f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InSine, 0.5f, 0.29289322f},
        {Ease::OutSine, 0.5f, 0.70710678f},
        {Ease::InOutSine, 0.25f, 0.14644661f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutExpo, 0.5f, 0.5f},
        {Ease::InCirc, 0.5f, 0.13397460f},
        {Ease::OutCirc, 0.5f, 0.86602540f},
        {Ease::InOutCirc, 0.5f, 0.5f},
        {Ease::InBack, 0.5f, -0.08769750f},
        {Ease::OutBack, 0.5f, 1.08769750f},
        {Ease::OutBack, 0.5f, 0.875f, 0.0f},  // no overshoot: plain OutCubic
        {Ease::InOutBack, 0.5f, 0.5f},
        {Ease::InOutBack, 0.25f, -0.09968184f},
        {Ease::OutBounce, 0.25f, 0.47265625f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 0.8f, 0.94f},
        {Ease::OutBounce, 0.95f, 0.98453125f},
        {Ease::InBounce, 0.5f, 0.234375f},
        {Ease::InOutBounce, 0.25f, 0.1171875f},
        {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::InElastic, 0.5f, -0.015625f},
        {Ease::InOutElastic, 0.5f, 0.5f},
        {Ease::OutElastic, 0.5f, 1.015625f, 0.5f, 0.3f},  // amplitude below 1 reads as 1
        {Ease::OutElastic, 0.25f, 1.17677670f, 2.0f, 0.5f},
    };
    for (const Case& c : cases) {
        // Only a negative param is replaced by the default. Zero goes through as a real value,
        // which the OutBack row without overshoot needs.
        const float param = c.param < 0 ? DefaultEaseParameter(c.ease) : c.param;
        EXPECT_NEAR(EvaluateEase(c.ease, c.t, param, c.period), c.expected, 2e-6f)
            << EaseName(c.ease) << "(" << c.t << ", " << param << ", " << c.period << ")";
    }
}

TEST(Ease, ElasticPeriodZeroMeansTheCurveDefault) {
    for (float t : {0.1f, 0.37f, 0.8f}) {
        EXPECT_FLOAT_EQ(EvaluateEase(Ease::OutElastic, t, 1, 0), EvaluateEase(Ease::OutElastic, t, 1, 0.3f));
        EXPECT_FLOAT_EQ(EvaluateEase(Ease::InOutElastic, t, 1, 0), EvaluateEase(Ease::InOutElastic, t, 1, 0.45f));
    }
    // Shows that the period matters at all; if it were ignored, the equalities above would hold
    // for nothing.
    EXPECT_NE(EvaluateEase(Ease::OutElastic, 0.37f, 1, 0.3f), EvaluateEase(Ease::OutElastic, 0.37f, 1, 0.6f));
}

TEST(Ease, BackAndElasticLeaveTheUnitRangeOthersDoNot) {
    for (int i = 0; i < kEaseCount; ++i) {
        const Ease e = At(i);
        // Starting from the two end values means only a sample strictly outside 0 to 1 can move lo
        // below 0 or hi above 1.
        float lo = 0, hi = 1;
        for (int k = 1; k < 1000; ++k) {
            const float v = EvaluateEase(e, k / 1000.0f);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        // An In curve swings out near its start, below 0, an Out curve near its end, above 1, and
        // an InOut curve does both. The comparisons below work both ways: a listed curve must
        // leave the range and an unlisted one must not.
        const bool overshoots =
            e == Ease::OutBack || e == Ease::InOutBack || e == Ease::OutElastic || e == Ease::InOutElastic;
        const bool undershoots =
            e == Ease::InBack || e == Ease::InOutBack || e == Ease::InElastic || e == Ease::InOutElastic;
        EXPECT_EQ(hi > 1.0f, overshoots) << EaseName(e) << " max " << hi;
        EXPECT_EQ(lo < 0.0f, undershoots) << EaseName(e) << " min " << lo;
    }
    // A larger overshoot goes further.
    EXPECT_GT(EvaluateEase(Ease::OutBack, 0.6f, 3.0f), EvaluateEase(Ease::OutBack, 0.6f, 1.70158f));
}

// Each family is one shape: Out is In turned half round, and InOut is symmetric about its middle.
// Checked over the whole range, so a wrong constant in any branch shows.
TEST(Ease, OutMirrorsInAndInOutIsSymmetric) {
    // Relies on the enum order: from InSine on, the values come in threes as In, Out, InOut. A
    // curve added out of that pattern would pair the wrong functions or carry family + 2 past the
    // last value.
    for (int family = static_cast<int>(Ease::InSine); family < kEaseCount; family += 3) {
        const Ease in = At(family), out = At(family + 1), inOut = At(family + 2);
        SCOPED_TRACE(EaseName(in));
        for (int k = 0; k <= 200; ++k) {
            const float t = k / 200.0f;
            // For example, InBounce at 0.5 is 0.234375 and OutBounce at 0.5 is 0.765625, which add
            // up to 1.
            EXPECT_NEAR(EvaluateEase(in, t), 1.0f - EvaluateEase(out, 1.0f - t), 2e-5f) << "t " << t;
            // At k = 100 both sides use t = 0.5, so this also pins the middle of the curve to 0.5.
            EXPECT_NEAR(EvaluateEase(inOut, t), 1.0f - EvaluateEase(inOut, 1.0f - t), 2e-5f) << "t " << t;
        }
    }
}

TEST(Ease, CurvesHaveNoJumps) {
    for (int i = 0; i < kEaseCount; ++i) {
        const Ease e = At(i);
        // The value at t = 0, so the first step is checked as well.
        float prev = 0;
        for (int k = 1; k <= 1000; ++k) {
            const float v = EvaluateEase(e, k / 1000.0f);
            // The limit must leave room for steep but continuous curves: the first step of OutCirc
            // is sqrt(1 - 0.999 * 0.999), about 0.0447. The ASSERT ends the test at the first
            // jump, so one fault does not report many times.
            ASSERT_LT(std::abs(v - prev), 0.05f) << EaseName(e) << " at " << k / 1000.0f;
            prev = v;
        }
    }
}

TEST(Ease, NamesReadBack) {
    // Also proves that no two curves share a name, even when case is ignored, since the later one
    // would read back as the other.
    for (int i = 0; i < kEaseCount; ++i) EXPECT_EQ(ParseEase(EaseName(At(i))), At(i)) << i;
    EXPECT_EQ(ParseEase("outback"), Ease::OutBack);
    EXPECT_EQ(ParseEase("INOUTSINE"), Ease::InOutSine);
    // The whole text must match: one letter too many, a bare prefix and empty text all give no
    // curve.
    EXPECT_FALSE(ParseEase("OutBackk"));
    EXPECT_FALSE(ParseEase("Out"));
    EXPECT_FALSE(ParseEase(""));
}

}  // namespace

// The haptics the game asks for: the callers' rules and how each kind feels.
#include <gtest/gtest.h>

#include "audio/HapticFeedback.h"
#include "engine/core/Engine.h"
#include "support/EngineFixture.h"
#include "support/HapticsFake.h"

namespace {

// The fake records the patterns instead of playing them, so the tests can compare what was asked
// for.
class Haptics : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Given after the base set-up, because an engine reset drops the service.
        HapticFeedback::SetService(&fake);
    }
    kx::HapticsFake fake;
};

// The felt energy of a pattern: strength times length, both motors.
float Energy(const kx::HapticPattern& p) {
    float e = 0;
    for (int i = 0; i < p.count; ++i) {
        const auto& pulse = p.pulses[static_cast<std::size_t>(i)];
        e += (pulse.low + pulse.high) * pulse.seconds;
    }
    return e;
}

// Only the first count pulses are compared, as the rest of the array is not part of the pattern.
// Exact float comparison works because equal patterns come from the same recipe.
bool Same(const kx::HapticPattern& a, const kx::HapticPattern& b) {
    if (a.count != b.count) return false;
    for (int i = 0; i < a.count; ++i) {
        const auto &x = a.pulses[static_cast<std::size_t>(i)], &y = b.pulses[static_cast<std::size_t>(i)];
        if (x.low != y.low || x.high != y.high || x.seconds != y.seconds || x.gap != y.gap) return false;
    }
    return true;
}

TEST_F(Haptics, AMutedShotIsStillButTheEmptyClickWarnsRegardless) {
    for (const bool muted : {false, true}) {
        SCOPED_TRACE(muted ? "vibration muted" : "vibration on");
        fake.played.clear();
        HapticFeedback::Shot(TapticImpact::Heavy, muted);
        HapticFeedback::EmptyClick();
        // Unmuted, the shot and the warning are both recorded. Muted, only the warning is, so it
        // is looked up as the last entry in either case.
        ASSERT_EQ(fake.played.size(), muted ? 1u : 2u);
        if (!muted) {
            EXPECT_TRUE(Same(fake.played[0], HapticFeedback::PatternOf(TapticImpact::Heavy)));
        }
        EXPECT_TRUE(Same(fake.played.back(), HapticFeedback::PatternOf(TapticNotification::Warning)));
    }
}

TEST_F(Haptics, NoneAndUnknownKindsPlayNothingAndSwitchingVibrationOnGivesAMediumTap) {
    HapticFeedback::Shot(TapticImpact::None, false);
    // 7 and -1 are outside the named kinds, and the cast lets them reach the code that picks a
    // pattern, which must answer with nothing.
    HapticFeedback::Impact(static_cast<TapticImpact>(7));
    HapticFeedback::Notification(static_cast<TapticNotification>(-1));
    EXPECT_TRUE(fake.played.empty());

    HapticFeedback::VibrationSwitchedOn();
    ASSERT_EQ(fake.played.size(), 1u);
    EXPECT_TRUE(Same(fake.played[0], HapticFeedback::PatternOf(TapticImpact::Medium)));
}

TEST_F(Haptics, ImpactsGrowWithTheirKindAndNotificationsAreDistinctRhythms) {
    const float light = Energy(HapticFeedback::PatternOf(TapticImpact::Light));
    const float medium = Energy(HapticFeedback::PatternOf(TapticImpact::Medium));
    const float heavy = Energy(HapticFeedback::PatternOf(TapticImpact::Heavy));
    EXPECT_GT(light, 0.0f);
    // The energies must rise strictly, so the strength or the length of one kind can be retuned
    // only within its neighbours.
    EXPECT_LT(light, medium);
    EXPECT_LT(medium, heavy);
    for (auto kind : {TapticImpact::Light, TapticImpact::Medium, TapticImpact::Heavy})
        EXPECT_EQ(HapticFeedback::PatternOf(kind).count, 1) << "an impact is one tap";

    const auto success = HapticFeedback::PatternOf(TapticNotification::Success);
    const auto warning = HapticFeedback::PatternOf(TapticNotification::Warning);
    const auto error = HapticFeedback::PatternOf(TapticNotification::Error);
    for (const auto* p : {&success, &warning, &error}) {
        EXPECT_GE(p->count, 2) << "a notification is a rhythm, not a tap";
        for (int i = 0; i < p->count; ++i) {
            const auto& pulse = p->pulses[static_cast<std::size_t>(i)];
            EXPECT_GT(pulse.seconds, 0.0f);
            EXPECT_LE(pulse.low, 1.0f);
            EXPECT_LE(pulse.high, 1.0f);
            // The last pulse has no tap after it, so its gap is not checked.
            if (i + 1 < p->count) {
                EXPECT_GT(pulse.gap, 0.0f) << "taps of a rhythm are apart";
            }
        }
    }
    EXPECT_FALSE(Same(success, warning));
    EXPECT_FALSE(Same(warning, error));
    // A warning has at least two taps, so an error needs three or more.
    EXPECT_GT(error.count, warning.count);
}

TEST_F(Haptics, AnEngineResetForgetsTheGivenService) {
    EXPECT_EQ(&HapticFeedback::service(), &fake);
    kx::Engine::Reset();
    // Afterwards service() must return a different object, and the fake must receive nothing more,
    // even for a heavy impact.
    EXPECT_NE(&HapticFeedback::service(), &fake);
    HapticFeedback::Impact(TapticImpact::Heavy);  // the gamepad service, with no pad: nothing, no fault
    EXPECT_TRUE(fake.played.empty());
}

}  // namespace

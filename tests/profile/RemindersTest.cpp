// Reminder notifications: built when the app goes to the background, cleared when it comes back.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "ProfileFixture.h"
#include "engine/core/Random.h"
#include "profile/DefaultSettings.h"
#include "profile/TimeManager.h"

namespace {

using Reminders = ProfileTest;

// Drives reminders through focus changes and direct calls, then reads what the fake notification
// service holds. Each test launches first and sets the mute flag before it schedules, since both
// the flag and the free box timer decide the outcome. Free box reminders are scheduled ahead of
// the come-back ones, and the index checks rely on that order. Texts are drawn at random, so they
// are checked for membership in a list, not for equality.
bool IsOneOf(const std::string& text, const auto& list) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

TEST_F(Reminders, GoingToTheBackgroundSchedulesByTheFreeBoxTimer) {
    enum class Timer { None, OneHourLeft, RunOut };
    struct Case {
        const char* name;
        bool muted;
        Timer timer;
        std::vector<long long> freeBoxDelays;
    };
    // Two, nine and sixteen days in seconds; these are expected in each unmuted case, whatever the
    // timer does.
    const std::vector<long long> comeBack = {172800, 777600, 1382400};
    const Case cases[] = {
        {"muted", true, Timer::OneHourLeft, {}},
        {"one hour left", false, Timer::OneHourLeft, {3600, 86400, 604800}},
        {"never started", false, Timer::None, {}},
        {"run out", false, Timer::RunOut, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataManager* dm = Relaunch();
        dm->SetNotifyMute(c.muted);
        CV::TimeManager& tm = *CV::TimeManager::Instance();
        // Relaunch() keeps the stores, so a stamp from the previous case would still be there
        // without this.
        tm.RemoveKey("knglft");
        // The second argument is how long ago the timer started: 14400 - 3600 = 10800 s gone
        // leaves 3600 s, the first expected delay. The next line puts the start one second beyond
        // the full 14400, so the timer has run out.
        if (c.timer == Timer::OneHourLeft) tm.ResetTimeStampForKey("knglft", 14400 - 3600);
        if (c.timer == Timer::RunOut) tm.ResetTimeStampForKey("knglft", 14400 + 1);
        // A stale reminder that scheduling must clear first; if it stayed, the counts below would
        // be one too high.
        notes.Schedule(5, "left over from before");

        kx::Engine::SetFocus(false);
        if (c.muted) {
            EXPECT_TRUE(notes.scheduled.empty()) << "muted: nothing scheduled, the old ones cancelled";
        } else {
            ASSERT_EQ(notes.scheduled.size(), c.freeBoxDelays.size() + comeBack.size());
            for (std::size_t i = 0; i < notes.scheduled.size(); ++i) {
                // With one hour left, entries 0 to 2 are free box ones and entry 4 maps to
                // comeBack[4 - 3], nine days. With no free box delays, entry 0 is already
                // comeBack[0].
                const bool freeBox = i < c.freeBoxDelays.size();
                const auto& n = notes.scheduled[i];
                EXPECT_EQ(n.fireAfterSeconds, freeBox ? c.freeBoxDelays[i] : comeBack[i - c.freeBoxDelays.size()]) << i;
                EXPECT_TRUE(freeBox ? IsOneOf(n.text, DefaultSettings::FreeGiftNotifText)
                                    : IsOneOf(n.text, DefaultSettings::ReturnNotifText))
                    << n.text;
            }
        }
        kx::Engine::SetFocus(true);
        EXPECT_TRUE(notes.scheduled.empty()) << "back in the foreground: all cancelled";
    }
}

TEST_F(Reminders, EveryTextCanComeAndTheGameRandomStreamIsLeftAlone) {
    DataManager* dm = Launch();
    dm->SetNotifyMute(false);
    kx::Random::InitState(1234);
    const float expected = kx::Random::value();
    // Seeding again rewinds the stream, so the draw after the loop must equal the first one unless
    // scheduling took numbers from it.
    kx::Random::InitState(1234);
    std::set<std::string> seen;
    for (int i = 0; i < 60; ++i) {
        dm->SetLocalNotifications();
        for (const auto& n : notes.scheduled) seen.insert(n.text);
    }
    EXPECT_EQ(kx::Random::value(), expected) << "a seeded course must not shift when the app goes to the background";
    EXPECT_EQ(seen.size(), 3u) << "no free box timer runs: the three come-back texts";
}

TEST_F(Reminders, BeforeTheTimeServiceIsReadyTheFreeBoxCountsAsFullyRunning) {
    UseRemote(R"({"tm.NtpServersA": "127.0.0.1:9"})");  // the service waits for frames
    DataManager* dm = Launch();
    ASSERT_FALSE(dm->timeManagerReady());
    dm->SetNotifyMute(false);
    dm->SetLocalNotifications();
    // Three free box and three come-back reminders. No frame is stepped after Launch(), so the
    // service cannot become ready in between, and the first delay is the whole giftFreeTime.
    ASSERT_EQ(notes.scheduled.size(), 6u);
    EXPECT_EQ(notes.scheduled[0].fireAfterSeconds, DefaultSettings::giftFreeTime);
}

TEST_F(Reminders, MutingCancelsWhatWaitsAndTheOtherHooks) {
    DataManager* dm = Launch();
    dm->SetNotifyMute(false);
    kx::Engine::SetFocus(false);
    ASSERT_FALSE(notes.scheduled.empty());
    // Taken after the focus loss, which may cancel too, so the difference counts the cancel made
    // by muting alone.
    const int cancels = notes.cancelCount;
    dm->SetNotifyMute(true);
    EXPECT_TRUE(notes.scheduled.empty());
    EXPECT_EQ(notes.cancelCount, cancels + 1);

    dm->SetNotifyMute(false);  // unmuting schedules nothing until the next background
    EXPECT_TRUE(notes.scheduled.empty());
    notes.Schedule(10, "x");
    dm->SetupNotifications();
    EXPECT_EQ(notes.scheduled.size(), 1u) << "not muted: nothing to cancel";

    notes.grantPermission = false;
    EXPECT_FALSE(dm->AskUser());
    // The count covers the whole test: launching, unmuting and scheduling asked for no permission,
    // only AskUser() did.
    EXPECT_EQ(notes.permissionRequests, 1);
    EXPECT_TRUE(dm->NotificationsEnabledInSystem());
}

}  // namespace

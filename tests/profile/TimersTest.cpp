// The free box and the daily bonus on the trusted clock, across local midnights, daylight saving
// changes and a clock set back.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "ProfileFixture.h"
#include "engine/core/Logger.h"
#include "engine/services/config/Paths.h"
#include "profile/DefaultSettings.h"
#include "profile/TimeManager.h"

namespace {

// Launches the profile at chosen local times and checks what DataManager makes of the stamps
// TimeManager keeps. The launch checks run once the time service is ready, which is normally
// within the launch itself, so a test sets up preferences, stamps and listeners first.
// ListenAsTheMenu plays the screen that collects the bonus, and its totals show what a launch
// paid. The last field of LocalTime is the offset from UTC in hours, which is how the cases
// express daylight saving.
class Timers : public ProfileTest {
protected:
    // What the main menu does with the bonus: credit it and clear it.
    int credited = 0;
    // Tells a check that paid nothing from a check that was not made.
    int checks = 0;
    std::unique_ptr<Listening<>> menu;
    void ListenAsTheMenu() {
        // Assigning a new listener drops the previous one, so calling this again for each story
        // does not credit a bonus twice.
        menu = std::make_unique<Listening<>>(DataManager::OnDailyBonusChecked, [this] {
            DataManager* dm = DataManager::instance();
            ++checks;
            credited += dm->dailyBonusCoins();
            // The coins must be added before the next line clears the pending amount they are read
            // from.
            dm->SetCurCoins(dm->curCoins() + dm->dailyBonusCoins());
            dm->SetDailyBonusCoins(0);
        });
    }
    void TearDown() override {
        // The handler captures this fixture, so it goes before the base class takes the profile
        // down.
        menu.reset();
        ProfileTest::TearDown();
    }
    CV::TimeManager& Tm() { return *CV::TimeManager::Instance(); }
};

TEST_F(Timers, SecondsToMidnightAreWallClockSecondsFromOneTo86400) {
    struct Case {
        LocalTime at;
        int millis;
        int expected;
    };
    // Midnight itself counts as a full day left, so the result is never 0. Half a second past
    // midnight still gives 86400, as fractions of a second are dropped. For 1969 the local time is
    // -3600 seconds; a remainder that rounds toward zero would give 86400 + 3600 = 90000 instead
    // of 3600. On the fall-back day 01:30 leaves 22.5 hours on the clock face, though 23.5 will
    // pass.
    const Case cases[] = {
        {{2024, 3, 9, 20, 0, 1}, 0, 4 * 3600},
        {{2024, 3, 9, 0, 0, 1}, 0, 86400},
        {{2024, 3, 9, 23, 59, 1}, 0, 60},
        {{2024, 3, 9, 23, 59, 1}, 59'900, 1},  // 23:59:59.9: the whole second left
        {{2024, 3, 9, 0, 0, -5}, 500, 86400},
        {{1969, 12, 31, 23, 0, 0}, 0, 3600},              // before 1970 the division must still round down
        {{2024, 10, 27, 1, 30, 2}, 0, 22 * 3600 + 1800},  // the fall-back day: wall clock, not elapsed
    };
    DataManager* dm = Launch();
    for (const Case& c : cases) {
        SetLocal(c.at);
        clock.AdvanceMillis(c.millis);
        EXPECT_EQ(dm->SecondsToMidnight(), c.expected)
            << c.at.year << "-" << c.at.month << "-" << c.at.day << " " << c.at.hour << ":" << c.at.minute;
    }
}

TEST_F(Timers, TheDailyBonusPaysOncePerLocalMidnightPassed) {
    struct Launch {
        LocalTime at;
        int expectedCredit;
    };
    struct Story {
        const char* name;
        std::vector<Launch> launches;
    };
    // Midnights are counted, not spans of 24 hours: 08:00 on the 10th to 07:00 on the 13th is only
    // 71 hours but pays 3 * 350 = 1050. They are local ones too: 00:10 on 1 April at +2 is still
    // 31 March in UTC. In the last story the launch on the 8th must not move the stamp back, or
    // the 11th would pay for three midnights instead of one.
    const Story stories[] = {
        {"first evening, next morning, same evening",
         {{{2024, 5, 10, 20, 0, 2}, 0}, {{2024, 5, 11, 9, 0, 2}, 350}, {{2024, 5, 11, 18, 0, 2}, 0}}},
        {"three midnights at once", {{{2024, 5, 10, 8, 0, 2}, 0}, {{2024, 5, 13, 7, 0, 2}, 3 * 350}}},
        {"a minute each side of midnight", {{{2024, 5, 10, 23, 59, 2}, 0}, {{2024, 5, 11, 0, 1, 2}, 350}}},
        {"spring forward in the night",
         {{{2024, 3, 30, 20, 0, 1}, 0},
          {{2024, 3, 31, 9, 0, 2}, 350},
          {{2024, 3, 31, 23, 30, 2}, 0},
          {{2024, 4, 1, 0, 10, 2}, 350}}},
        {"fall back in the night",
         {{{2024, 10, 26, 20, 0, 2}, 0},
          {{2024, 10, 27, 9, 0, 1}, 350},
          {{2024, 10, 27, 23, 30, 1}, 0},
          {{2024, 10, 28, 0, 10, 1}, 350}}},
        {"clock set back two days, then right again",
         {{{2024, 5, 10, 10, 0, 2}, 0}, {{2024, 5, 8, 10, 0, 2}, 0}, {{2024, 5, 11, 9, 0, 2}, 350}}},
    };
    for (const Story& story : stories) {
        SCOPED_TRACE(story.name);
        SPrefs::DeleteAll();
        // The stamps live in the protected store, which clearing the preferences does not touch.
        // One left from the story before would make the first launch count from there.
        store->Remove("lumo.tm.ktskngclt");
        store->Remove("lumo.tm.kdt");
        ListenAsTheMenu();
        for (std::size_t i = 0; i < story.launches.size(); ++i) {
            const Launch& l = story.launches[i];
            credited = 0;
            DataManager* dm = LaunchAt(l.at);
            EXPECT_EQ(credited, l.expectedCredit) << "launch " << i;
            EXPECT_EQ(dm->dailyBonusCoins(), 0) << "launch " << i;
            EXPECT_GE(dm->curCoins(), 0) << "launch " << i;
        }
    }
}

TEST_F(Timers, BonusCoinsTheMenuNeverCreditedAreKeptNotReplaced) {
    LaunchAt({2024, 5, 10, 9, 0, 2});
    LaunchAt({2024, 5, 11, 9, 0, 2});  // the app is closed before the menu shows the bonus
    EXPECT_EQ(DataManager::instance()->dailyBonusCoins(), 350);
    int raised = 0;
    // Counts the event but leaves the coins pending, so the two midnights since the 11th add 700
    // to the 350 already waiting.
    Listening<> menuLike(DataManager::OnDailyBonusChecked, [&] { ++raised; });
    DataManager* dm = LaunchAt({2024, 5, 13, 9, 0, 2});
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(dm->dailyBonusCoins(), 350 + 2 * 350);
}

TEST_F(Timers, EveryLaunchUnlocksTheSixthSkinOfEveryGunWithoutDowngrading) {
    // Both values are written before the launch, since the unlock happens there. It raises a skin
    // to at least 1: -3 becomes 1, while 2 stays 2.
    SPrefs::SetInt("kngag_4_5", -3);  // videos watched toward it
    SPrefs::SetInt("kngag_7_5", 2);
    DataManager* dm = Launch();
    for (int gun = 0; gun < dm->gunsInGame; ++gun) EXPECT_GE(dm->GetGunSkin(gun, 5), 1) << gun;
    EXPECT_EQ(dm->GetGunSkin(4, 5), 1);
    EXPECT_EQ(dm->GetGunSkin(7, 5), 2);
    EXPECT_EQ(dm->GetGunSkin(0, 4), 0) << "only the sixth skin";
    EXPECT_FALSE(SPrefs::HasKey("kngag_16_5"));
}

TEST_F(Timers, WithoutAStoreForTheStampThereIsNoBonusInsteadOfDecadesOfIt) {
    kx::Paths::SetDataDir("/dev/null/kestrix");  // nothing can be opened there
    ProfileServices s = Services();
    s.protectedStore = nullptr;
    kx::LogCapture log;
    ListenAsTheMenu();
    DataManager::SetServices(s);
    DataManager* dm = DataManager::Init();
    // Restored only after Init, which has to run while the directory is unusable.
    kx::Paths::SetDataDir({});
    EXPECT_TRUE(dm->timeManagerReady());
    // The time service is ready, yet the event is not raised: a stamp that reads as 0 would
    // otherwise pay for each midnight since 1970.
    EXPECT_EQ(checks, 0);
    EXPECT_EQ(dm->dailyBonusCoins(), 0);
    EXPECT_TRUE(log.Contains("daily bonus: the time stamp cannot be kept"));
}

TEST_F(Timers, TheFreeBoxIsReadyFourHoursAfterItWasOpened) {
    struct Case {
        const char* name;
        int stampedSecondsAgo;  // -1: no timer running
        int clockShift;         // seconds the device clock moves after opening, beyond the wait
        bool ready;
    };
    const Case cases[] = {
        {"five hours later", 5 * 3600, 0, true}, {"exactly four hours", 14400, 0, true},
        {"one second short", 14399, 0, false},   {"one hour later", 3600, 0, false},
        {"no timer running", -1, 0, false},      {"clock set back after opening", 5 * 3600, -6 * 3600, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LocalTime opened{2024, 3, 30, 23, 0, 1};  // the night the clocks spring forward
        DataManager* dm = LaunchAt(opened);
        // The case before may have left a box ready or a stamp running, so both are cleared.
        dm->SetGiftFree(0);
        Tm().RemoveKey("knglft");
        if (c.stampedSecondsAgo >= 0) Tm().ResetTimeStampForKey("knglft", 0);
        // In the set-back case 5 - 6 hours leaves the clock an hour before the stamp, so the full
        // wait still stands. With no timer, the -1 is raised to 0 and the clock stays put.
        clock.AdvanceMillis((static_cast<std::int64_t>(std::max(c.stampedSecondsAgo, 0)) + c.clockShift) * 1000);
        // Local time jumps an hour ahead here, but the wait must not: measured on the clock face,
        // 14399 seconds would become 17999 and open the box too early.
        clock.SetLocalOffsetSeconds(2 * 3600);
        dm = Relaunch();
        EXPECT_EQ(dm->giftFree(), c.ready ? 1 : 0);
        EXPECT_EQ(Tm().HasKey("knglft"), c.stampedSecondsAgo >= 0 && !c.ready) << "a run-out stamp is removed";
    }
}

TEST_F(Timers, ChecksWaitForTheTimeServiceWhichNeedsFrames) {
    // One server that refuses at once; the service is ready only after the routine has run.
    UseRemote(R"({"tm.NtpServersA": "127.0.0.1:9"})");
    SetLocal({2024, 5, 10, 9, 0, 2});
    // Dates the bonus stamp at midnight of the launch day, so the 09:00 launch has one bonus to
    // collect.
    store->SetInt("lumo.tm.ktskngclt", LocalTime{2024, 5, 10, 0, 0, 2}.UtcSeconds());
    ListenAsTheMenu();
    DataManager* dm = Launch();
    EXPECT_FALSE(dm->timeManagerReady());
    EXPECT_EQ(checks, 0);
    // The frames run the routine and the sleep gives the refused connection real time to come
    // back. The bound makes a service that never gets ready fail the test instead of hanging it.
    for (int i = 0; i < 5000 && !dm->timeManagerReady(); ++i) {
        Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(dm->timeManagerReady());
    EXPECT_EQ(credited, 350);
    EXPECT_EQ(dm->GetGunSkin(0, 5), 1);
}

}  // namespace

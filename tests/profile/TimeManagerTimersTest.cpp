// The trusted time service's timers on a fake device clock: stamps, elapsed time, time left,
// shifts, and what a new launch or a hand edit of the store finds.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>

#include "engine/core/Logger.h"
#include "engine/services/config/RemoteConfig.h"
#include "engine/services/time/Clock.h"
#include "engine/store/ProtectedStore.h"
#include "profile/RSettings.h"
#include "profile/TimeManager.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace {

using CV::TimeManager;

// Drives TimeManager with a fake clock and a protected store in a temporary folder, so tests move
// time by hand and can read the stamps straight from the store. Server time is switched off
// remotely, which lets Initialize finish at once on the device clock. Ready goes through
// NotStarted, which hands the current clock and store to the shared instance. After an engine
// reset or a reopened store, a test must therefore fetch the manager again through one of these
// two.
constexpr std::int64_t kDeviceSeconds = 1700000000;

class TimerTest : public EngineTest {
protected:
    TempDir dir;
    // The clock counts milliseconds while stamps are whole seconds, hence the factor of 1000.
    kx::FakeClock clock{kDeviceSeconds * 1000};
    std::unique_ptr<kx::ProtectedStore> store;
    kx::RemoteConfig remote = kx::RemoteConfig::FromString(R"({"tm.UseServerTime": false})", "test remote");

    void SetUp() override {
        EngineTest::SetUp();
        RSettings::Reset();
        RSettings::SetService(&remote);
        store = kx::ProtectedStore::Open(dir / "protected.db", "test secret");
        ASSERT_NE(store, nullptr);
    }
    void TearDown() override {
        EngineTest::TearDown();
        // RSettings was given a pointer to this fixture's remote, so it is reset before that
        // member is destroyed.
        RSettings::Reset();
    }
    // Server time off: ready at once, on the device clock.
    TimeManager* Ready() {
        TimeManager* tm = NotStarted();
        tm->Initialize();
        EXPECT_TRUE(tm->IsReady());
        return tm;
    }
    TimeManager* NotStarted() {
        TimeManager* tm = TimeManager::Instance();
        tm->Configure(&clock, store.get());
        return tm;
    }
    // The long long factor keeps the product out of 32-bit int, which would overflow from about
    // 2.1 million seconds, or 25 days.
    void Advance(int seconds) { clock.AdvanceMillis(seconds * 1000LL); }
};

TEST_F(TimerTest, TimeLeftFollowsTheStamp) {
    TimeManager* tm = Ready();
    tm->ResetTimeStampForKey("knglft", 3600);  // dated an hour back
    EXPECT_EQ(store->GetInt("lumo.tm.ktsknglft"), kDeviceSeconds - 3600);
    EXPECT_EQ(tm->ElapsedTimeForKey("knglft"), 3600);
    EXPECT_EQ(tm->FireTimeWithTimeInterval(14400, "knglft"), 10800);
    // Elapsed is now 3600 + 10799 = 14399, one second short of the interval.
    Advance(10799);
    EXPECT_EQ(tm->FireTimeWithTimeInterval(14400, "knglft"), 1);
    Advance(1);
    EXPECT_EQ(tm->FireTimeWithTimeInterval(14400, "knglft"), 0);
    Advance(5000);
    EXPECT_EQ(tm->FireTimeWithTimeInterval(14400, "knglft"), 0);

    // Never stamped: long run out.
    EXPECT_EQ(tm->ElapsedTimeForKey("never"), kDeviceSeconds + 15800);
    // A missing stamp counts as 0, so elapsed is the whole clock reading: the start plus the 10799
    // + 1 + 5000 seconds advanced above.
    EXPECT_EQ(tm->FireTimeWithTimeInterval(14400, "never"), 0);
}

TEST_F(TimerTest, AStampAheadReportsTheFullIntervalUntilItIsReached) {
    TimeManager* tm = Ready();
    tm->ResetTimeStampForKey("kdb", -60);
    EXPECT_EQ(tm->ElapsedTimeForKey("kdb"), -60);
    // Interval minus elapsed would be 300 + 60 = 360; the result is capped at the interval.
    EXPECT_EQ(tm->FireTimeWithTimeInterval(300, "kdb"), 300);
    Advance(59);
    EXPECT_EQ(tm->FireTimeWithTimeInterval(300, "kdb"), 300);
    Advance(1);
    EXPECT_EQ(tm->ElapsedTimeForKey("kdb"), 0);
    EXPECT_EQ(tm->FireTimeWithTimeInterval(300, "kdb"), 300);
    Advance(1);
    EXPECT_EQ(tm->FireTimeWithTimeInterval(300, "kdb"), 299);
}

TEST_F(TimerTest, ShiftHasAndRemove) {
    TimeManager* tm = Ready();
    tm->ShiftTimestampForKey(100, "k");
    EXPECT_FALSE(tm->HasKey("k")) << "shifting an unstamped key stamps nothing";

    tm->ResetTimeStampForKey("k", 0);
    EXPECT_TRUE(tm->HasKey("k"));
    tm->ShiftTimestampForKey(-1800, "k");  // half an hour earlier: half an hour of the timer gone
    EXPECT_EQ(tm->ElapsedTimeForKey("k"), 1800);
    // A shift is added to the stamp: 1800 seconds back plus 2000 forward puts it 200 ahead of now.
    tm->ShiftTimestampForKey(2000, "k");
    EXPECT_EQ(tm->ElapsedTimeForKey("k"), -200);

    tm->RemoveKey("k");
    EXPECT_FALSE(tm->HasKey("k"));
    EXPECT_FALSE(store->Has("lumo.tm.ktsk"));
    EXPECT_EQ(tm->FireTimeWithTimeInterval(14400, "k"), 0);
}

TEST_F(TimerTest, BeforeReadinessTimersReportFullLengthAndResetsWait) {
    store->SetInt("lumo.tm.ktsold", kDeviceSeconds - 100);
    TimeManager* tm = NotStarted();
    EXPECT_FALSE(tm->IsReady());
    EXPECT_EQ(tm->ElapsedTimeForKey("old"), -1);
    EXPECT_EQ(tm->FireTimeWithTimeInterval(14400, "old"), 14400);
    EXPECT_EQ(tm->FireTimeWithTimeInterval(14400, "never"), 14400);
    tm->ResetTimeStampForKey("a", 999);
    tm->ResetTimeStampForKey("b", -999);
    tm->ResetTimeStampForKey("old", 0);
    // Waiting resets take the time of Initialize, not of the call, and their offsets of 999 and
    // -999 are dropped, so the three stamps come out equal.
    Advance(42);
    tm->Initialize();
    for (const char* key : {"lumo.tm.ktsa", "lumo.tm.ktsb", "lumo.tm.ktsold"})
        EXPECT_EQ(store->GetInt(key), kDeviceSeconds + 42) << key;
    EXPECT_EQ(tm->CurrentDay(), (kDeviceSeconds + 42) / 86400);
}

TEST_F(TimerTest, StampsOutliveALaunchAndAHandEditReadsAsNeverStamped) {
    Ready()->ResetTimeStampForKey("knglft", 600);
    kx::Engine::Reset();  // a new launch: a new service on the same store
    Advance(60);
    TimeManager* tm = Ready();
    EXPECT_EQ(tm->ElapsedTimeForKey("knglft"), 660);

    // Moving the stamp by hand breaks its tag: the stamp is gone, not moved.
    store.reset();
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir / "protected.db").c_str(), &db), SQLITE_OK);
        // The update has no WHERE, so it changes each row's value but leaves the tags as they
        // were.
        EXPECT_EQ(sqlite3_exec(db, "UPDATE protected SET value = value + 100000", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
    }
    kx::LogCapture log;
    store = kx::ProtectedStore::Open(dir / "protected.db", "test secret");
    // The previous manager was configured with the store that has been closed; the reset and Ready
    // give a new one the reopened store.
    kx::Engine::Reset();
    tm = Ready();
    EXPECT_FALSE(tm->HasKey("knglft"));
}

}  // namespace

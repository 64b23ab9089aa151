// The leaderboard service: availability carried over starts, sign-in, score reports, and the
// profile's use of it.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli/LeaderboardCommand.h"
#include "engine/core/Logger.h"
#include "engine/services/gameservices/LocalGameServices.h"
#include "engine/store/ProtectedStore.h"
#include "platform/GameCenterManager.h"
#include "profile/ProfileFixture.h"
#include "support/EngineFixture.h"
#include "support/FakeGameServices.h"
#include "support/TempDir.h"

namespace {

using CV::GameCenterManager;

// The fixture keeps the store and the fake platform as members, so both live through every Start()
// of a test while the manager is replaced. That lets a test tell what a start remembers in the
// store from what a fresh manager knows by itself.
class Leaderboard : public EngineTest {
protected:
    // Declared first because the store opens a file inside it. Members are destroyed in reverse
    // order, so the store is gone before the directory is.
    TempDir dir;
    // Its counters run on across starts, so a test compares them with running totals, not with
    // zero.
    kx::FakeGameServices platform;
    std::unique_ptr<kx::ProtectedStore> store = kx::ProtectedStore::Open(dir / "protected.db", "gcm-test-secret");

    // A start of the app: a fresh manager on the same store.
    GameCenterManager& Start() {
        // The reset has to come before Instance() to get a fresh manager, and Configure() before
        // InitPlatform(), which consults the platform and the store. Do not use a reference from
        // an earlier Start() after this.
        kx::Engine::Reset();
        GameCenterManager* gc = GameCenterManager::Instance();
        gc->Configure(&platform, store.get());
        gc->InitPlatform();
        return *gc;
    }
    struct SignIn {
        bool called = false, success = false;
        std::string message;
    };
    static SignIn Authenticate(GameCenterManager& gc) {
        SignIn s;
        // The callback writes to a local by reference, so it has to run before Authenticate
        // returns. `called` tells a refusal apart from no answer at all.
        gc.Authenticate([&](bool ok, const std::string& m) { s = {true, ok, m}; });
        return s;
    }
};

TEST_F(Leaderboard, AMissingPlatformGetsOneSignInThenIsLeftAloneUntilItIsBack) {
    // Set before Start(), since availability is looked up during InitPlatform().
    platform.available = false;
    kx::LogCapture log;
    GameCenterManager& first = Start();
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"GCM: Init platform", "GCM: Play service is NOT available"}));
    // The marker is what the next start finds. With the platform missing and no marker yet, this
    // start still activates it and allows one sign-in.
    EXPECT_TRUE(store->Has("PlayServiceChecked"));
    EXPECT_EQ(platform.activations, 1);
    EXPECT_TRUE(Authenticate(first).success) << "the one attempt reaches the platform";
    EXPECT_EQ(platform.signInRequests, 1);

    GameCenterManager& second = Start();
    EXPECT_EQ(platform.activations, 1) << "no activation on the second start";
    const SignIn refused = Authenticate(second);
    // A refused caller still gets its callback; the unchanged request count below shows that the
    // platform was not asked.
    EXPECT_TRUE(refused.called);
    EXPECT_FALSE(refused.success);
    EXPECT_EQ(refused.message, "GCM: No Play service");
    EXPECT_EQ(platform.signInRequests, 1);

    platform.available = true;
    log.Clear();
    Start();
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"GCM: Init platform", "GCM: Play service is available"}));
    // Finding the platform again removes the marker, so the stored state is as it was before the
    // first start.
    EXPECT_FALSE(store->Has("PlayServiceChecked"));
    EXPECT_EQ(platform.activations, 2);
    EXPECT_EQ(platform.debugLog, GameCenterManager::kDevelopmentBuild);
}

TEST_F(Leaderboard, ScoresGoOnlyToAListedBoardWithAnIdentifierWhileSignedIn) {
    GameCenterManager& gc = Start();
    // A copy, not a reference, because the push_back below may move the entries.
    const std::string id = gc._leaderboards.at(0).androidID;
    EXPECT_EQ(gc._leaderboards.at(0).name, "HIGH_LEVEL");
    EXPECT_EQ(id, "kestrix.leaderboard.high_level") << "from the app settings";
    // A listed board whose androidID is empty, so it is found by name but has nothing to report
    // to.
    gc._leaderboards.push_back({"NO_ID", "other-platform-id", ""});

    kx::LogCapture log;
    // Not signed in yet: the calls must do nothing and log nothing. The empty log checked further
    // down covers these lines as well as the two bad board names.
    gc.ReportScore("HIGH_LEVEL", 3);
    gc.ShowLeaderboard();
    EXPECT_FALSE(gc.Username());
    EXPECT_TRUE(platform.reports.empty());
    EXPECT_EQ(platform.screensShown, 0);

    Authenticate(gc);
    gc.ReportScore("MISSING", 1);
    gc.ReportScore("NO_ID", 1);
    EXPECT_TRUE(log.Texts().empty());
    EXPECT_TRUE(platform.reports.empty());

    // A report the platform turns down is still recorded by the fake, so the two passes leave two
    // entries; only the closing log line differs.
    for (const bool answer : {true, false}) {
        platform.reportSucceeds = answer;
        log.Clear();
        gc.ReportScore("HIGH_LEVEL", 14);
        EXPECT_EQ(log.Texts(),
                  (std::vector<std::string>{
                      "GCM: Reporting to LB with ID: " + id,
                      std::string(answer ? "GCM: Score reported to " : "GCM: Score NOT reported to ") + "HIGH_LEVEL"}));
    }
    ASSERT_EQ(platform.reports.size(), 2u);
    EXPECT_EQ(platform.reports[0].score, 14);
    EXPECT_EQ(platform.reports[0].leaderboardId, id);
    gc.ShowLeaderboard();
    EXPECT_EQ(platform.screensShown, 1);
    EXPECT_EQ(gc.Username(), std::optional<std::string>("tester"));
}

class ProfileLeaderboard : public ProfileTest {};

TEST_F(ProfileLeaderboard, TheProfileSignsInAtStartAndReportsTheLevelOnlyWhenSignedIn) {
    struct Case {
        const char* name;
        bool available;
        bool signInSucceeds;
        bool priorAttempt;  // "PlayServiceChecked" left by an earlier start
        const char* outcome;
        bool reports;
    };
    // The last two rows differ only in the marker: without it the missing platform gets its one
    // sign-in, with it the answer is False although the fake would accept.
    const Case cases[] = {
        {"platform and sign-in", true, true, false, "GC: True", true},
        {"sign-in refused", true, false, false, "GC: False", false},
        {"no platform, first start", false, true, false, "GC: True", true},
        {"no platform, later start", false, true, true, "GC: False", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Assigning a new value clears the counters and settings but keeps the same object, so
        // pointers to it stay valid.
        games = kx::FakeGameServices{};
        games.available = c.available;
        games.signInSucceeds = c.signInSucceeds;
        // The third row's start leaves the marker behind, so it is removed to keep the rows
        // independent.
        store->Remove("PlayServiceChecked");
        if (c.priorAttempt) store->SetInt("PlayServiceChecked", 1);
        kx::LogCapture log;
        DataManager* dm = Relaunch();
        const std::vector<std::string> lines = log.Texts();
        ASSERT_FALSE(lines.empty());
        // A missing line gets the index lines.size(). The strict comparisons therefore prove
        // presence as well as order: the last one shows the outcome was logged, and the chain
        // before it shows the same for the other two.
        auto at = [&](const std::string& t) { return std::find(lines.begin(), lines.end(), t) - lines.begin(); };
        EXPECT_LT(at("GC: Trying GC"), at("GCM: Init platform"));
        EXPECT_LT(at("GCM: Init platform"), at(c.outcome));
        EXPECT_LT(at(c.outcome), static_cast<long>(lines.size()));

        dm->SetCurLevel(8);
        dm->UpdateScores();
        // The screen opens although no board has this name, so the argument does not select one.
        dm->ShowLeaderboard("ignored");
        if (c.reports) {
            ASSERT_EQ(games.reports.size(), 1u);
            EXPECT_EQ(games.reports[0].score, 8);
            EXPECT_EQ(games.screensShown, 1);
        } else {
            EXPECT_TRUE(games.reports.empty());
            EXPECT_EQ(games.screensShown, 0);
        }
    }
}

TEST(LeaderboardCommand, PrintsTheStoredScoresBestFirstAndCreatesNothing) {
    TempDir dir;
    std::ostringstream out, err;
    const std::string d = dir.path().string();
    EXPECT_EQ(kestrix::RunLeaderboardCommand({"leaderboard", "--data-dir", d}, out, err), 0);
    EXPECT_NE(out.str().find("no scores"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "leaderboard.db"));

    // The lower score is stored first, so bob's leading place below must come from sorting. Each
    // service ends with its pass, before the next one opens the same file.
    for (const char* player : {"alice", "bob"}) {
        kx::LocalGameServices s(dir / "leaderboard.db", player);
        s.Activate();
        s.Authenticate({});
        s.ReportScore(player[0] == 'a' ? 7 : 11, "kestrix.leaderboard.high_level", {});
    }
    // Drops the "no scores" text, since the next output is compared as a whole.
    out.str("");
    EXPECT_EQ(kestrix::RunLeaderboardCommand({"leaderboard", "--data-dir", d}, out, err), 0);
    EXPECT_EQ(out.str(), "kestrix.leaderboard.high_level\n  1  bob  11\n  2  alice  7\n");
    EXPECT_EQ(kestrix::RunLeaderboardCommand({"leaderboard", "--bogus"}, out, err), 2);
    EXPECT_NE(err.str().find("usage: kestrix leaderboard"), std::string::npos);
}

}  // namespace

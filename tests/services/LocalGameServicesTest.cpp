// The desktop's game services: sign-in rules, best scores kept per leaderboard on disk, the data
// a leaderboard screen gets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Logger.h"
#include "engine/services/gameservices/LocalGameServices.h"
#include "engine/services/time/Clock.h"
#include "support/TempDir.h"

namespace kx {
namespace {

// What a sign-in callback reported. The called flag keeps a callback that never ran apart from one
// that reported failure.
struct Outcome {
    bool called = false;
    bool success = false;
    std::string message;
};

// The callback writes to a local by reference, so this works only while Authenticate calls back
// before it returns. A later call would write to a variable that is gone.
Outcome SignIn(LocalGameServices& s) {
    Outcome o;
    s.Authenticate([&](bool ok, const std::string& m) { o = {true, ok, m}; });
    return o;
}

// Has three results: true, false, or no value when the callback never ran. A check against false
// therefore also proves that the callback was called. The callback must run before ReportScore
// returns.
std::optional<bool> Report(LocalGameServices& s, std::int64_t score, std::string_view board) {
    std::optional<bool> r;
    s.ReportScore(score, board, [&](bool ok) { r = ok; });
    return r;
}

TEST(LocalGameServices, SignInNeedsActivationAndNamesTheAccount) {
    TempDir dir;
    LocalGameServices s(dir / "leaderboard.db", "alice");
    EXPECT_TRUE(s.IsAvailable());
    EXPECT_FALSE(s.UserName());
    // Before Activate the request is refused, but the callback still has to run, so that a caller
    // is not left waiting.
    const Outcome early = SignIn(s);
    EXPECT_TRUE(early.called);
    EXPECT_FALSE(early.success);
    EXPECT_FALSE(s.IsAuthenticated());
    s.Activate();
    // The earlier refusal must not stick: the same object signs in once it is activated.
    EXPECT_TRUE(SignIn(s).success);
    EXPECT_TRUE(s.IsAuthenticated());
    EXPECT_EQ(s.UserName(), std::optional<std::string>("alice"));
    EXPECT_FALSE(LocalGameServices::LocalUserName().empty());
}

TEST(LocalGameServices, KeepsTheBestScorePerLeaderboardAcrossRestarts) {
    TempDir dir;
    FakeClock clock(1'700'000'000'000);
    {
        // The block destroys this service before the next one opens the same file, so the scores
        // found later must have come from disk.
        LocalGameServices s(dir / "leaderboard.db", "alice", &clock);
        EXPECT_EQ(Report(s, 5, "high"), false) << "signed out: refused";
        s.Activate();
        SignIn(s);
        EXPECT_EQ(Report(s, 5, ""), false) << "no identifier";
        // The 7 does not beat the 9 already stored, yet its report succeeds too: success means
        // accepted, not a new best.
        for (const std::int64_t score : {5, 9, 7}) EXPECT_EQ(Report(s, score, "high"), true);
        EXPECT_EQ(Report(s, 3, "other"), true);
    }
    LocalGameServices bob(dir / "leaderboard.db", "bob", &clock);
    bob.Activate();
    SignIn(bob);
    clock.AdvanceMillis(60'000);
    Report(bob, 12, "high");
    const std::vector<LeaderboardScore> high = bob.LeaderboardData("high");
    // One row per player, best score first, so 12 comes before 9 although it was reported last.
    ASSERT_EQ(high.size(), 2u);
    EXPECT_EQ(high[0].player, "bob");
    EXPECT_EQ(high[0].score, 12);
    // The clock counts milliseconds and the row holds seconds: 1'700'000'060'000 / 1000.
    EXPECT_EQ(high[0].reportedAt, 1'700'000'060);
    EXPECT_EQ(high[1].player, "alice");
    EXPECT_EQ(high[1].score, 9) << "a lower report does not replace the best";
    EXPECT_EQ(high[1].reportedAt, 1'700'000'000);
    // The rows are high and other for alice and high for bob. The two refused reports left nothing
    // behind.
    EXPECT_EQ(bob.AllScores().size(), 3u);
}

TEST(LocalGameServices, TheLeaderboardScreenGetsTheScoresOrTheLogDoes) {
    TempDir dir;
    LocalGameServices s(dir / "leaderboard.db", "alice");
    s.Activate();
    SignIn(s);
    Report(s, 4, "high");
    {
        LogCapture log;
        // Nobody listens to OnShowLeaderboard yet, so the rows go to the log as board, player and
        // score.
        s.ShowLeaderboard();
        EXPECT_TRUE(log.Contains("leaderboard: high alice 4"));
    }
    std::vector<LeaderboardScore> drawn;
    const ListenerId id = s.OnShowLeaderboard.Add([&](const std::vector<LeaderboardScore>& rows) { drawn = rows; });
    s.ShowLeaderboard();
    // The listener holds a reference to drawn, which is destroyed before s, so it is taken off
    // while both still exist.
    s.OnShowLeaderboard.Remove(id);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].score, 4);
}

TEST(LocalGameServices, AScoreFileThatCannotBeOpenedFailsTheSignIn) {
    LogCapture log;
    // /dev/null is not a directory, so no path below it can be created, whatever rights the test
    // runs with.
    LocalGameServices s("/dev/null/kestrix/leaderboard.db", "alice");
    s.Activate();
    const Outcome o = SignIn(s);
    EXPECT_FALSE(o.success);
    EXPECT_NE(o.message.find("no score file"), std::string::npos) << o.message;
    // Reading scores without a file gives an empty list and not an error.
    EXPECT_TRUE(s.LeaderboardData("high").empty());
}

}  // namespace
}  // namespace kx

/*
 * The test sets the outcome flags before a call and reads the counters and reports after it.
 * Authenticate turns signInSucceeds into signedIn, which IsAuthenticated and UserName then answer
 * from.
 */
#pragma once
// A game-services platform for tests: availability and sign-in as the test sets them; reports and
// screens are counted. Completions run inside the call.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/services/gameservices/GameServices.h"

namespace kx {

class FakeGameServices final : public IGameServices {
public:
    struct Report {
        std::int64_t score;
        std::string leaderboardId;
    };

    bool IsAvailable() override { return available; }
    void SetDebugLog(bool on) override { debugLog = on; }
    void Activate() override { ++activations; }
    void Authenticate(SignInDone done) override {
        ++signInRequests;
        // Set before the callback, so a callback that asks IsAuthenticated or UserName sees the
        // new state. A refused attempt also signs out a player who was signed in.
        signedIn = signInSucceeds;
        if (done) done(signInSucceeds, signInSucceeds ? "signed in" : "refused");
    }
    bool IsAuthenticated() const override { return signedIn; }
    std::optional<std::string> UserName() const override {
        if (!signedIn) return std::nullopt;
        return player;
    }
    void ReportScore(std::int64_t score, std::string_view leaderboardId, ReportDone done) override {
        // Recorded whatever reportSucceeds or signedIn says, so a test can count failed reports
        // too. The id is copied because a view need not outlive the call.
        reports.push_back({score, std::string(leaderboardId)});
        if (done) done(reportSucceeds);
    }
    void ShowLeaderboard() override { ++screensShown; }
    std::vector<LeaderboardScore> LeaderboardData(std::string_view) override { return {}; }

    bool available = true;
    bool signInSucceeds = true;
    bool reportSucceeds = true;
    std::string player = "tester";

    bool signedIn = false;
    bool debugLog = false;
    int activations = 0;
    int signInRequests = 0;
    int screensShown = 0;
    std::vector<Report> reports;
};

}  // namespace kx

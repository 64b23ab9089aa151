#pragma once
// The game-services platform: signs the player in, keeps leaderboard scores, shows a leaderboard.
// Code takes an IGameServices& so tests can use FakeGameServices. Main thread only; completions
// run on the main thread (possibly inside the call that asked).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kx {

// One player's best score on one leaderboard.
struct LeaderboardScore {
    std::string leaderboardId;
    std::string player;
    std::int64_t score = 0;
    std::int64_t reportedAt = 0;  // Unix seconds of the report that set this best
};

class IGameServices {
public:
    using SignInDone = std::function<void(bool success, const std::string& message)>;
    using ReportDone = std::function<void(bool success)>;

    virtual ~IGameServices() = default;

    // The platform's own test: can it be used on this machine at all?
    virtual bool IsAvailable() = 0;
    virtual void SetDebugLog(bool on) = 0;
    // Makes the platform the game's social platform; sign-in needs it.
    virtual void Activate() = 0;
    // Signs the local player in; `done` learns the outcome (once).
    virtual void Authenticate(SignInDone done) = 0;
    virtual bool IsAuthenticated() const = 0;
    // The signed-in player's name; empty while nobody is signed in.
    virtual std::optional<std::string> UserName() const = 0;
    // Sends `score` to the leaderboard `leaderboardId`; `done` (may be empty) learns whether it
    // was taken. Refused while nobody is signed in.
    virtual void ReportScore(std::int64_t score, std::string_view leaderboardId, ReportDone done) = 0;
    // Opens the platform's leaderboard screen.
    virtual void ShowLeaderboard() = 0;
    // What a leaderboard screen shows: every player's best on `leaderboardId`, best first.
    virtual std::vector<LeaderboardScore> LeaderboardData(std::string_view leaderboardId) = 0;
};

}  // namespace kx

#pragma once
// The game-services platform of a desktop: always available, its one player is the account the
// game runs under, and scores are kept on this machine, one best score per leaderboard and player,
// in SQLite at <data dir>/leaderboard.db (opened on first use, created if absent).
// Sign-in needs Activate first. Completions run inside the call. Main thread only.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/services/gameservices/GameServices.h"

namespace kx {

class IClock;
class SqliteDatabase;

class LocalGameServices final : public IGameServices {
public:
    // Empty `player`: LocalUserName(). `clock` (null: the system clock) dates the reports and
    // must outlive this object.
    explicit LocalGameServices(std::filesystem::path file, std::string player = {}, IClock* clock = nullptr);
    ~LocalGameServices() override;
    LocalGameServices(const LocalGameServices&) = delete;
    LocalGameServices& operator=(const LocalGameServices&) = delete;

    // The file for the current data directory.
    static std::filesystem::path DefaultFile();
    // The account's user name (password database, else $USER, else "Player").
    static std::string LocalUserName();

    bool IsAvailable() override { return true; }
    void SetDebugLog(bool on) override { debugLog_ = on; }
    void Activate() override { activated_ = true; }
    // Fails with a message when not activated, or when the score file cannot be opened.
    void Authenticate(SignInDone done) override;
    bool IsAuthenticated() const override { return signedIn_; }
    std::optional<std::string> UserName() const override;
    // Keeps the higher of the stored and the new score. `done(false)` while signed out, for an
    // empty identifier, or when the write did not reach the disk.
    void ReportScore(std::int64_t score, std::string_view leaderboardId, ReportDone done) override;
    // Raises OnShowLeaderboard with every stored score; with nobody listening, logs them.
    void ShowLeaderboard() override;
    std::vector<LeaderboardScore> LeaderboardData(std::string_view leaderboardId) override;
    // Every stored score, by leaderboard, best first.
    std::vector<LeaderboardScore> AllScores();

    // A screen that draws the leaderboard listens here.
    Event<const std::vector<LeaderboardScore>&> OnShowLeaderboard;

    bool activated() const { return activated_; }
    bool debugLog() const { return debugLog_; }
    const std::filesystem::path& file() const { return file_; }

private:
    SqliteDatabase* Db();

    std::filesystem::path file_;
    std::string player_;
    IClock* clock_;
    std::unique_ptr<IClock> ownClock_;
    std::unique_ptr<SqliteDatabase> db_;
    bool dbTried_ = false;
    bool activated_ = false;
    bool signedIn_ = false;
    bool debugLog_ = false;
};

}  // namespace kx

/*
 * Keeps each player's best scores in an SQLite table and serves sign-in, reporting and leaderboard
 * reads from it. Activate has to come before Authenticate, and Authenticate before ReportScore,
 * while the reading calls also work signed out. Sign-in, reports and reads all reach the table
 * through Db(), which opens the file on first need. Completions run before the call that took them
 * returns.
 */
#include "engine/services/gameservices/LocalGameServices.h"

#include <pwd.h>
#include <unistd.h>

#include <array>
#include <cstdlib>

#include "engine/core/Logger.h"
#include "engine/services/config/Paths.h"
#include "engine/services/time/Clock.h"
#include "engine/store/SqliteDatabase.h"

namespace kx {
namespace {

// The primary key allows one row per board and player, and it is the conflict target the kReport
// upsert names; changing one means changing the other.
constexpr std::string_view kSchema =
    "CREATE TABLE IF NOT EXISTS scores(board TEXT NOT NULL, player TEXT NOT NULL, score INTEGER NOT NULL, "
    "reported INTEGER NOT NULL, PRIMARY KEY(board, player)) WITHOUT ROWID;";

// The enumerators are indexes into kStatements, so both lists must stay in the same order.
enum Statement : std::size_t { kReport, kBoard, kAll };
// The upsert's WHERE keeps the best score: with 500 stored, a report of 400 or another 500 leaves
// the row and its date alone, while 600 replaces both. Equal scores are listed with the earlier
// report first, then by player name.
constexpr std::array<std::string_view, 3> kStatements = {
    "INSERT INTO scores(board, player, score, reported) VALUES(?1, ?2, ?3, ?4) "
    "ON CONFLICT(board, player) DO UPDATE SET score = excluded.score, reported = excluded.reported "
    "WHERE excluded.score > scores.score",
    "SELECT board, player, score, reported FROM scores WHERE board = ?1 ORDER BY score DESC, reported, player",
    "SELECT board, player, score, reported FROM scores ORDER BY board, score DESC, reported, player",
};

// Both SELECTs must keep the column order board, player, score, reported, as the fields are filled
// by position.
std::vector<LeaderboardScore> ReadRows(SqliteDatabase& db, SqliteDatabase::Query& query) {
    std::vector<LeaderboardScore> rows;
    while (query.Step())
        rows.push_back({query.ColumnText(0), query.ColumnText(1), query.ColumnInt64(2), query.ColumnInt64(3)});
    // The loop ends the same way on the last row and on an error, so ok() tells them apart. Rows
    // read before a failure are still returned.
    if (!query.ok()) db.LogFailure("reading scores", query);
    return rows;
}

}  // namespace

LocalGameServices::LocalGameServices(std::filesystem::path file, std::string player, IClock* clock)
    : file_(std::move(file)), player_(player.empty() ? LocalUserName() : std::move(player)), clock_(clock) {
    if (clock_ == nullptr) {
        // ownClock_ only holds the lifetime; the rest of the class reads the time through clock_
        // in both cases.
        ownClock_ = std::make_unique<SystemClock>();
        clock_ = ownClock_.get();
    }
}

// Defined here because the unique_ptr members need IClock and SqliteDatabase complete to delete
// them, and the header only declares those.
LocalGameServices::~LocalGameServices() = default;

std::filesystem::path LocalGameServices::DefaultFile() { return Paths::dataDir() / "leaderboard.db"; }

std::string LocalGameServices::LocalUserName() {
    // sysconf gives -1 when the system names no limit; 16384 bytes are used then.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::string buffer(size > 0 ? static_cast<std::size_t>(size) : 16384, '\0');
    passwd entry{};
    passwd* found = nullptr;
    // A missing entry is reported as success with a null result, so both are tested. The name
    // points into the local buffer and is copied into the returned string before that goes away.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_name != nullptr && *found->pw_name != '\0')
        return found->pw_name;
    if (const char* user = std::getenv("USER"); user != nullptr && *user != '\0') return user;
    return "Player";
}

SqliteDatabase* LocalGameServices::Db() {
    if (!db_ && !dbTried_) {
        // Set before opening, so a failed open is remembered: later calls return null at once and
        // do not retry for the life of this object.
        dbTried_ = true;
        db_ = SqliteDatabase::Open(file_, "LocalGameServices", kSchema, kStatements);
    }
    return db_.get();
}

// A failed attempt does not clear signedIn_, so an earlier sign-in stays in force.
void LocalGameServices::Authenticate(SignInDone done) {
    bool ok = false;
    std::string message;
    if (!activated_) {
        message = "local game services: not activated";
    } else if (Db() == nullptr) {
        message = "local game services: no score file at " + file_.string();
    } else {
        signedIn_ = true;
        ok = true;
        message = "signed in as " + player_;
    }
    if (debugLog_) Logger::Info("local game services: sign-in " + std::string(ok ? "done: " : "failed: ") + message);
    if (done) done(ok, message);
}

std::optional<std::string> LocalGameServices::UserName() const {
    if (!signedIn_) return std::nullopt;
    return player_;
}

void LocalGameServices::ReportScore(std::int64_t score, std::string_view leaderboardId, ReportDone done) {
    bool ok = false;
    if (signedIn_ && !leaderboardId.empty()) {
        if (SqliteDatabase* db = Db()) {
            auto query = db->Use(kReport);
            // Milliseconds become whole seconds, the unit of LeaderboardScore::reportedAt: 12999
            // is stored as 12.
            const std::int64_t now = clock_->UtcNowMillis() / 1000;
            // The chain stops at the first bind that fails, so an incomplete statement is never
            // run.
            ok = query.Bind(1, leaderboardId) && query.Bind(2, player_) && query.Bind(3, score) && query.Bind(4, now) &&
                 query.Run();
            if (!ok) db->LogFailure("keeping a score", query);
        }
    }
    if (debugLog_)
        Logger::Info("local game services: score " + std::to_string(score) + " to '" + std::string(leaderboardId) +
                     (ok ? "' kept" : "' refused"));
    if (done) done(ok);
}

std::vector<LeaderboardScore> LocalGameServices::LeaderboardData(std::string_view leaderboardId) {
    SqliteDatabase* db = Db();
    if (db == nullptr) return {};
    auto query = db->Use(kBoard);
    query.Bind(1, leaderboardId);
    return ReadRows(*db, query);
}

std::vector<LeaderboardScore> LocalGameServices::AllScores() {
    SqliteDatabase* db = Db();
    if (db == nullptr) return {};
    auto query = db->Use(kAll);
    return ReadRows(*db, query);
}

void LocalGameServices::ShowLeaderboard() {
    const std::vector<LeaderboardScore> rows = AllScores();
    if (OnShowLeaderboard.HasListeners()) {
        OnShowLeaderboard.Raise(rows);
        return;
    }
    Logger::Info("leaderboard: " + std::to_string(rows.size()) + (rows.size() == 1 ? " score" : " scores"));
    for (const LeaderboardScore& r : rows)
        Logger::Info("leaderboard: " + r.leaderboardId + " " + r.player + " " + std::to_string(r.score));
}

}  // namespace kx

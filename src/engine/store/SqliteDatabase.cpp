#include "engine/store/SqliteDatabase.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>
#include <ctime>
#include <fstream>
#include <optional>
#include <system_error>

#include "engine/core/Logger.h"

namespace kx {
namespace {

static_assert(SQLITE_OK == 0 && SQLITE_ROW == 100 && SQLITE_DONE == 101, "Query::ok() hard-codes these");

std::atomic<std::size_t> g_prepared{0};

// How an attempt to open ended.
enum class Outcome { Ok, Damaged, Failed };

struct Attempt {
    Outcome outcome = Outcome::Ok;
    std::string reason;
};

// Failures that say nothing about what the file holds: no access, no room, no memory, another
// process holding it. Whatever else SQLite reports while opening and checking (damage, a format
// it does not support, a layout not ours) means the file cannot serve as this store.
bool IsDamage(int rc) {
    switch (rc & 0xff) {
        case SQLITE_PERM:
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_FULL:
        case SQLITE_IOERR:
        case SQLITE_NOLFS:
        case SQLITE_AUTH:
        case SQLITE_INTERRUPT:
            return false;
        default:
            return true;
    }
}

std::string Reason(sqlite3* db, int rc) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return text + " (" + std::to_string(rc) + ")";
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &tm);
    return buffer;
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path out = file;
    out += std::string(suffix);
    return out;
}

// Picks "<file>.damaged-<stamp>", adding "-2", "-3", ... when an earlier copy from the same
// second is already there: a second damage must never overwrite the first copy.
std::filesystem::path AsideName(const std::filesystem::path& file) {
    std::string base = ".damaged-" + UtcStamp();
    std::error_code ec;
    for (int n = 1;; ++n) {
        std::string suffix = n == 1 ? base : base + "-" + std::to_string(n);
        auto candidate = WithSuffix(file, suffix);
        if (!std::filesystem::exists(std::filesystem::symlink_status(candidate, ec)) &&
            !std::filesystem::exists(WithSuffix(candidate, "-wal"), ec))
            return candidate;
    }
}

std::uint32_t BigEndian32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// SQLite's log checksum: running sums over pairs of 32-bit words, read big-endian when the
// magic's low bit is set, little-endian otherwise.
void WalChecksum(bool bigEndian, const std::uint8_t* p, std::size_t n, std::uint32_t sum[2]) {
    for (std::size_t i = 0; i + 8 <= n; i += 8) {
        std::uint32_t x0, x1;
        if (bigEndian) {
            x0 = BigEndian32(p + i);
            x1 = BigEndian32(p + i + 4);
        } else {
            x0 = std::uint32_t{p[i]} | std::uint32_t{p[i + 1]} << 8 | std::uint32_t{p[i + 2]} << 16 |
                 std::uint32_t{p[i + 3]} << 24;
            x1 = std::uint32_t{p[i + 4]} | std::uint32_t{p[i + 5]} << 8 | std::uint32_t{p[i + 6]} << 16 |
                 std::uint32_t{p[i + 7]} << 24;
        }
        sum[0] += x0 + sum[1];
        sum[1] += x1 + sum[0];
    }
}

// Walks a log the way SQLite's recovery does and says why commits in it would be lost, or
// nothing. Recovery replays frames while their checksums chain and stops at the first that does
// not, silently. Stopping is normal where the log ends: at frames left from before the log was
// restarted (other salts), or at a frame cut short by a crash mid-commit. It is damage when a
// complete commit frame of this log lies at or past the break. (A crash between the writes of one
// commit can look the same; then the copy kept is merely not needed.)
std::optional<std::string> WalDamage(const std::filesystem::path& wal) {
    std::ifstream in(wal, std::ios::binary);
    if (!in) return std::nullopt;
    std::uint8_t header[32];
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return std::nullopt;  // none, or cut at creation
    const std::uint32_t magic = BigEndian32(header);
    const std::uint32_t pageSize = BigEndian32(header + 8);
    const bool bigEndian = magic & 1;
    std::uint32_t sum[2] = {0, 0};
    WalChecksum(bigEndian, header, 24, sum);
    if ((magic & ~1u) != 0x377f0682u || BigEndian32(header + 4) != 3007000u || pageSize < 512 || pageSize > 65536 ||
        (pageSize & (pageSize - 1)) || sum[0] != BigEndian32(header + 24) || sum[1] != BigEndian32(header + 28)) {
        if (in.peek() == std::ifstream::traits_type::eof()) return std::nullopt;
        return "its header fails its check, so none of its frames would be read";
    }
    std::vector<std::uint8_t> frame(24 + pageSize);
    long broken = -1;
    for (long index = 0; in.read(reinterpret_cast<char*>(frame.data()), static_cast<std::streamsize>(frame.size()));
         ++index) {
        const bool ours = std::memcmp(frame.data() + 8, header + 16, 8) == 0;
        if (broken < 0) {
            if (!ours) break;  // left from before a restart: the log ends here
            std::uint32_t next[2] = {sum[0], sum[1]};
            WalChecksum(bigEndian, frame.data(), 8, next);
            WalChecksum(bigEndian, frame.data() + 24, pageSize, next);
            if (BigEndian32(frame.data()) != 0 && next[0] == BigEndian32(frame.data() + 16) &&
                next[1] == BigEndian32(frame.data() + 20)) {
                sum[0] = next[0];
                sum[1] = next[1];
                continue;
            }
            broken = index;
        }
        if (ours && BigEndian32(frame.data() + 4) != 0)
            return "frame " + std::to_string(broken + 1) +
                   " fails its check, and the commits from there on would be lost";
    }
    return std::nullopt;
}

}  // namespace

// ---- Query ----

SqliteDatabase::Query::~Query() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

bool SqliteDatabase::Query::Bind(int index, std::string_view text) {
    // An empty view may carry a null pointer, which SQLite would bind as NULL.
    rc_ = sqlite3_bind_text64(statement_, index, text.empty() ? "" : text.data(), text.size(), SQLITE_TRANSIENT,
                              SQLITE_UTF8);
    return rc_ == SQLITE_OK;
}

bool SqliteDatabase::Query::Bind(int index, std::int64_t value) {
    rc_ = sqlite3_bind_int64(statement_, index, value);
    return rc_ == SQLITE_OK;
}

bool SqliteDatabase::Query::BindBlob(int index, std::span<const std::uint8_t> bytes) {
    static const std::uint8_t kNone = 0;
    rc_ = sqlite3_bind_blob64(statement_, index, bytes.empty() ? &kNone : bytes.data(), bytes.size(), SQLITE_TRANSIENT);
    return rc_ == SQLITE_OK;
}

bool SqliteDatabase::Query::Step() {
    if (!ok()) return false;  // a failed Bind must not run the statement half-bound
    rc_ = sqlite3_step(statement_);
    return rc_ == SQLITE_ROW;
}

bool SqliteDatabase::Query::Run() {
    while (Step()) {
    }
    return rc_ == SQLITE_DONE;
}

int SqliteDatabase::Query::ColumnType(int column) const { return sqlite3_column_type(statement_, column); }

std::int64_t SqliteDatabase::Query::ColumnInt64(int column) const { return sqlite3_column_int64(statement_, column); }

std::string SqliteDatabase::Query::ColumnText(int column) const {
    // Pointer first, then length: that is the order SQLite documents as safe.
    const unsigned char* text = sqlite3_column_text(statement_, column);
    int length = sqlite3_column_bytes(statement_, column);
    if (!text || length <= 0) return {};
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length));
}

std::span<const std::uint8_t> SqliteDatabase::Query::ColumnBlob(int column) const {
    const void* blob = sqlite3_column_blob(statement_, column);
    int length = sqlite3_column_bytes(statement_, column);
    if (!blob || length <= 0) return {};
    return {static_cast<const std::uint8_t*>(blob), static_cast<std::size_t>(length)};
}

// ---- SqliteDatabase ----

std::size_t SqliteDatabase::StatementsPrepared() { return g_prepared.load(); }

SqliteDatabase::~SqliteDatabase() { Close(false); }

void SqliteDatabase::Close(bool skipCheckpoint) {
    for (auto* statement : statements_) sqlite3_finalize(statement);
    statements_.clear();
    if (!db_) return;
    // A damaged file is about to be kept as evidence: do not let SQLite write the WAL into it.
    if (skipCheckpoint) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

void SqliteDatabase::LogFailure(std::string_view action, const Query& query) const {
    Logger::Error(owner_ + ": " + std::string(action) + " failed on '" + file_.string() +
                  "': " + Reason(db_, query.resultCode()));
}

namespace {

// Runs one statement to the end, returning its first column of the first row.
int RunPragma(sqlite3* db, const char* sql, std::string* firstValue) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) return rc;
    bool first = true;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        if (first && firstValue) {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            *firstValue = text ? reinterpret_cast<const char*>(text) : "";
        }
        first = false;
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

}  // namespace

std::unique_ptr<SqliteDatabase> SqliteDatabase::Open(const std::filesystem::path& file, std::string_view owner,
                                                     std::string_view schema,
                                                     std::span<const std::string_view> statements) {
    std::string who(owner);
    std::error_code ec;
    // Absolute, so that SQLite (built with URI names on) never reads it as a "file:" URI.
    std::filesystem::path path = std::filesystem::absolute(file, ec);
    if (ec || file.empty()) {
        Logger::Error(who + ": cannot use '" + file.string() + "' as a store file");
        return nullptr;
    }
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), ec);
        if (ec) {
            Logger::Error(who + ": cannot create the folder '" + path.parent_path().string() + "': " + ec.message());
            return nullptr;
        }
    }
    if (std::filesystem::is_directory(path, ec)) {
        Logger::Error(who + ": '" + path.string() + "' is a folder, not a store file");
        return nullptr;
    }

    // Before SQLite reads the log: past a damaged frame it would replay nothing more, say nothing,
    // and delete the log at close. The file and its log are copied as found; the store goes on with
    // what can be replayed.
    const auto wal = WithSuffix(path, "-wal");
    if (auto damage = std::filesystem::exists(path, ec) ? WalDamage(wal) : std::nullopt) {
        auto aside = AsideName(path);
        std::filesystem::copy_file(path, aside, ec);
        if (!ec) std::filesystem::copy_file(wal, WithSuffix(aside, "-wal"), ec);
        if (ec)
            Logger::Error(who + ": the log '" + wal.string() + "' is damaged (" + *damage +
                          ") and could not be copied to '" + aside.string() + "': " + ec.message());
        else
            Logger::Error(who + ": the log '" + wal.string() + "' is damaged (" + *damage + "); kept it and '" +
                          path.string() + "' as '" + aside.string() +
                          "' and went on with the commits before the damage");
    }

    auto attempt = [&](std::unique_ptr<SqliteDatabase>& out) -> Attempt {
        auto db = std::unique_ptr<SqliteDatabase>(new SqliteDatabase);
        db->file_ = path;
        db->owner_ = who;
        int rc = sqlite3_open_v2(path.c_str(), &db->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc != SQLITE_OK) return {Outcome::Failed, Reason(db->db_, rc)};
        sqlite3_extended_result_codes(db->db_, 1);
        // Another copy of the game holding the file gets a moment before we give up.
        sqlite3_busy_timeout(db->db_, 2000);

        auto fail = [&](int code) -> Attempt {
            Attempt a{IsDamage(code) ? Outcome::Damaged : Outcome::Failed, Reason(db->db_, code)};
            db->Close(a.outcome == Outcome::Damaged);
            return a;
        };

        // Nothing below writes to a file that turns out to be damaged or foreign, so the copy
        // kept aside is the file exactly as it was found.
        // FULL: with WAL this syncs the log on every commit, so a value whose Set returned also
        // survives a power cut, not just a killed process. Sets are rare events, not per frame.
        rc = RunPragma(db->db_, "PRAGMA synchronous=FULL", nullptr);
        if (rc != SQLITE_OK) return fail(rc);

        // The first statement that reads page 1: garbage or a cut header shows up here.
        std::string check;
        rc = RunPragma(db->db_, "PRAGMA quick_check", &check);
        if (rc != SQLITE_OK) return fail(rc);
        if (check != "ok") {
            Attempt a{Outcome::Damaged, "integrity check: " + check};
            db->Close(true);
            return a;
        }

        // A plain SQL error from here on means a layout that is not ours: a table of our name
        // with other columns, or an index in its place. Treated like damage, so the game still
        // gets a working store. (A typo in our own SQL fails on the fresh file too: null.)
        auto failLayout = [&](int code) -> Attempt {
            if ((code & 0xff) != SQLITE_ERROR) return fail(code);
            Attempt a{Outcome::Damaged, "not laid out as a store: " + Reason(db->db_, code)};
            db->Close(true);
            return a;
        };

        // Writes only when the table is missing.
        std::string schemaText(schema);
        rc = sqlite3_exec(db->db_, schemaText.c_str(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return failLayout(rc);

        for (std::string_view sql : statements) {
            sqlite3_stmt* statement = nullptr;
            rc = sqlite3_prepare_v3(db->db_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                    &statement, nullptr);
            if (rc != SQLITE_OK) return failLayout(rc);
            ++g_prepared;
            db->statements_.push_back(statement);
        }

        // Last, once the file is known to be ours: this rewrites the header.
        std::string mode;
        rc = RunPragma(db->db_, "PRAGMA journal_mode=WAL", &mode);
        if (rc != SQLITE_OK) return fail(rc);
        if (mode != "wal")
            Logger::Warning(who + ": '" + path.string() + "' runs in journal mode '" + mode + "', not WAL");
        out = std::move(db);
        return {};
    };

    std::unique_ptr<SqliteDatabase> db;
    Attempt first = attempt(db);
    if (first.outcome == Outcome::Ok) return db;
    if (first.outcome == Outcome::Failed) {
        Logger::Error(who + ": cannot open '" + path.string() + "': " + first.reason);
        return nullptr;
    }

    auto aside = AsideName(path);
    std::filesystem::rename(path, aside, ec);
    if (ec) {
        Logger::Error(who + ": '" + path.string() + "' is damaged (" + first.reason + ") and could not be moved to '" +
                      aside.string() + "': " + ec.message());
        return nullptr;
    }
    // A leftover log holds the latest commits of the damaged file, and SQLite deletes a log it
    // finds beside an empty file: it goes with the copy, under the name SQLite looks for beside
    // it. The shared-memory index is rebuilt from nothing.
    for (std::string_view log : {"-wal", "-journal"}) {
        auto from = WithSuffix(path, log);
        if (!std::filesystem::exists(from, ec)) continue;
        std::filesystem::rename(from, WithSuffix(aside, log), ec);
        if (ec) {
            Logger::Error(who + ": moved damaged '" + path.string() + "' to '" + aside.string() +
                          "' but could not move its '" + from.string() + "': " + ec.message());
            return nullptr;
        }
    }
    std::filesystem::remove(WithSuffix(path, "-shm"), ec);
    Logger::Error(who + ": '" + path.string() + "' is not a usable database (" + first.reason + "); kept it as '" +
                  aside.string() + "' and started a fresh store");

    Attempt second = attempt(db);
    if (second.outcome == Outcome::Ok) return db;
    Logger::Error(who + ": cannot start a fresh store at '" + path.string() + "': " + second.reason);
    return nullptr;
}

}  // namespace kx

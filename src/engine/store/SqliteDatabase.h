#pragma once
// One SQLite connection to one file, shared by the stores. Opening repairs by replacement: a file
// that is not a usable database is moved aside (never deleted) and a fresh one is started.
// Not thread-safe by itself; each store serialises its calls with its own mutex.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace kx {

class SqliteDatabase {
public:
    // One use of a cached statement: bind, step, read. Resets the statement and clears its
    // bindings when it goes out of scope, so no read transaction is left open behind it.
    class Query {
    public:
        Query(const Query&) = delete;
        Query& operator=(const Query&) = delete;
        ~Query();

        // Parameters count from 1, as in SQL "?1". Text and blobs are copied by SQLite.
        bool Bind(int index, std::string_view text);
        bool Bind(int index, std::int64_t value);
        bool BindBlob(int index, std::span<const std::uint8_t> bytes);

        // True while a row is ready; false at the end or on a fault (then ok() is false).
        bool Step();
        // Runs to the end; false on a fault.
        bool Run();
        bool ok() const { return rc_ == 0 || rc_ == 100 || rc_ == 101; }  // OK, ROW, DONE
        int resultCode() const { return rc_; }

        // Columns count from 0. Text of NULL is empty; check ColumnType for the difference.
        int ColumnType(int column) const;  // SQLITE_INTEGER, SQLITE_TEXT, ...
        std::int64_t ColumnInt64(int column) const;
        std::string ColumnText(int column) const;
        std::span<const std::uint8_t> ColumnBlob(int column) const;

    private:
        friend class SqliteDatabase;
        explicit Query(sqlite3_stmt* statement) : statement_(statement) {}
        sqlite3_stmt* statement_;
        int rc_ = 0;
    };

    // Opens (creating the directory and the file) with WAL and synchronous=FULL, checks the
    // file, creates `schema` (IF NOT EXISTS statements) and prepares `statements` once.
    // A file that fails any of that for any reason but access, room or a lock (damaged, foreign,
    // a format this SQLite does not read) is moved to
    // "<name>.damaged-<YYYYMMDD-HHMMSS>" (UTC) with its -wal beside it, then the open is retried
    // on a fresh file. A "-wal" whose frames break off before its last commit (SQLite would drop
    // the rest without a word) is copied aside with the file under such a name, an error logged,
    // and the store goes on with the commits before the break. `owner` prefixes log lines. Returns null, with an error
    // logged, when even a fresh file cannot be opened (no permission, disk full, locked by another process).
    static std::unique_ptr<SqliteDatabase> Open(const std::filesystem::path& file, std::string_view owner,
                                                std::string_view schema, std::span<const std::string_view> statements);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // A use of statement `index` from the list given to Open. One use at a time per statement.
    Query Use(std::size_t index) { return Query(statements_.at(index)); }

    // Logs an error line for a failed query: owner, what was being done, file, SQLite's reason.
    void LogFailure(std::string_view action, const Query& query) const;

    const std::filesystem::path& file() const { return file_; }

    // Statements prepared by every database since start-up; lets tests see that nothing is
    // prepared per call.
    static std::size_t StatementsPrepared();

private:
    SqliteDatabase() = default;
    void Close(bool skipCheckpoint);

    sqlite3* db_ = nullptr;
    std::vector<sqlite3_stmt*> statements_;
    std::filesystem::path file_;
    std::string owner_;
};

}  // namespace kx

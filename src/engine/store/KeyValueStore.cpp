/*
 * Keeps text pairs in one SQLite table and runs prepared statements against it, picked by their
 * place in a fixed list. Each operation takes the mutex, borrows a statement from the database
 * object, binds its parameters and steps or runs it. Failures are logged here and reach the caller
 * as an empty or false result. SetAll alone opens an explicit transaction, and holds the mutex
 * from begin to commit or rollback.
 */
#include "engine/store/KeyValueStore.h"

#include <array>

#include "engine/store/SqliteDatabase.h"

namespace kx {
namespace {

constexpr std::string_view kSchema =
    "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID;";

// Each name is an index into kStatements, so both lists must keep the same order: kSet is 2, the
// third text.
enum Statement : std::size_t { kGet, kHas, kSet, kRemove, kClear, kKeys, kBegin, kCommit, kRollback };
constexpr std::array<std::string_view, 9> kStatements = {
    "SELECT value FROM kv WHERE key = ?1",
    "SELECT 1 FROM kv WHERE key = ?1",
    "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
    "DELETE FROM kv WHERE key = ?1",
    "DELETE FROM kv",
    "SELECT key FROM kv ORDER BY key",
    "BEGIN IMMEDIATE",
    "COMMIT",
    "ROLLBACK",
};

}  // namespace

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const std::filesystem::path& file) {
    auto db = SqliteDatabase::Open(file, "KeyValueStore", kSchema, kStatements);
    if (!db) return nullptr;
    // The constructor is private, which rules out make_unique.
    return std::unique_ptr<KeyValueStore>(new KeyValueStore(std::move(db)));
}

KeyValueStore::KeyValueStore(std::unique_ptr<SqliteDatabase> db) : db_(std::move(db)) {}
// Defined here, where SqliteDatabase is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
KeyValueStore::~KeyValueStore() = default;

const std::filesystem::path& KeyValueStore::file() const { return db_->file(); }

std::optional<std::string> KeyValueStore::Get(std::string_view key) const {
    std::lock_guard lock(mutex_);
    auto query = db_->Use(kGet);
    query.Bind(1, key);
    if (query.Step()) return query.ColumnText(0);
    // Step is false both for a missing row and for an error; ok() tells them apart, and only the
    // error is logged.
    if (!query.ok()) db_->LogFailure("reading '" + std::string(key) + "'", query);
    return std::nullopt;
}

bool KeyValueStore::Has(std::string_view key) const {
    std::lock_guard lock(mutex_);
    auto query = db_->Use(kHas);
    query.Bind(1, key);
    if (query.Step()) return true;
    if (!query.ok()) db_->LogFailure("looking up '" + std::string(key) + "'", query);
    return false;
}

bool KeyValueStore::Set(std::string_view key, std::string_view value) {
    std::lock_guard lock(mutex_);
    auto query = db_->Use(kSet);
    // The value stays out of the log: it may be anything the game keeps.
    if (query.Bind(1, key) && query.Bind(2, value) && query.Run()) return true;
    db_->LogFailure("writing '" + std::string(key) + "'", query);
    return false;
}

// With three entries of which the second fails, the rollback also undoes the first and the third
// is never tried. A key given twice ends with its later value, since kSet overwrites.
bool KeyValueStore::SetAll(std::span<const std::pair<std::string_view, std::string_view>> entries) {
    std::lock_guard lock(mutex_);
    {
        auto begin = db_->Use(kBegin);
        if (!begin.Run()) {
            db_->LogFailure("starting a joint write", begin);
            return false;
        }
    }
    for (const auto& [key, value] : entries) {
        auto query = db_->Use(kSet);
        if (query.Bind(1, key) && query.Bind(2, value) && query.Run()) continue;
        db_->LogFailure("writing '" + std::string(key) + "'", query);
        auto rollback = db_->Use(kRollback);
        (void)rollback.Run();
        return false;
    }
    auto commit = db_->Use(kCommit);
    if (commit.Run()) return true;
    db_->LogFailure("committing a joint write", commit);
    // SQLite can leave the transaction open after a failed commit; without this the next BEGIN
    // would fail.
    auto rollback = db_->Use(kRollback);
    (void)rollback.Run();
    return false;
}

// A key that has no row is no error: the DELETE simply matches nothing.
bool KeyValueStore::Remove(std::string_view key) {
    std::lock_guard lock(mutex_);
    auto query = db_->Use(kRemove);
    if (query.Bind(1, key) && query.Run()) return true;
    db_->LogFailure("removing '" + std::string(key) + "'", query);
    return false;
}

bool KeyValueStore::Clear() {
    std::lock_guard lock(mutex_);
    auto query = db_->Use(kClear);
    if (query.Run()) return true;
    db_->LogFailure("clearing", query);
    return false;
}

std::vector<std::string> KeyValueStore::Keys() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> keys;
    auto query = db_->Use(kKeys);
    while (query.Step()) keys.push_back(query.ColumnText(0));
    // An error partway still returns the keys read before it.
    if (!query.ok()) db_->LogFailure("listing keys", query);
    return keys;
}

}  // namespace kx

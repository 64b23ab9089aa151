#pragma once
// Persistent text -> text settings and progress, one SQLite file. Every Set is its own committed
// transaction (WAL, synchronous=FULL): once Set returns, the value survives a killed process and
// a power cut. A file that is not a usable database is kept aside as "<name>.damaged-<stamp>"
// and the store starts empty, so callers read their defaults. Thread-safe.
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kx {

class SqliteDatabase;

class KeyValueStore {
public:
    // Creates the folder and the file as needed. Null (error logged) only when no store can be
    // had at that path at all: no permission, a folder in the way, locked by another process.
    static std::unique_ptr<KeyValueStore> Open(const std::filesystem::path& file);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Keys and values are byte strings (UTF-8 by convention); an empty value is a value.
    std::optional<std::string> Get(std::string_view key) const;
    // Costs one fsync: call on events (a run ends, a purchase), not every frame.
    // False, with an error logged, when the write did not reach the disk (disk full, I/O error).
    bool Set(std::string_view key, std::string_view value);
    // Every entry in one committed transaction: after a kill all of them hold or none does.
    // False (nothing written, error logged) when any fails.
    bool SetAll(std::span<const std::pair<std::string_view, std::string_view>> entries);
    bool Has(std::string_view key) const;
    bool Remove(std::string_view key);
    bool Clear();
    // Every key, in byte order.
    std::vector<std::string> Keys() const;

    const std::filesystem::path& file() const;

private:
    explicit KeyValueStore(std::unique_ptr<SqliteDatabase> db);

    mutable std::mutex mutex_;
    std::unique_ptr<SqliteDatabase> db_;
};

}  // namespace kx

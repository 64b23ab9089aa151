#pragma once
// Whole numbers the player should not edit by hand (currency, unlocks), in their own SQLite file.
// Each row carries an HMAC-SHA256 tag over its key and value under a secret from the settings;
// a row whose tag does not match reads as absent, with one warning per key. Such rows are left
// in the file: opening it again with the right secret still finds them. This stops casual
// editing, not someone who pulls the secret out of the settings. Thread-safe.
#include <nettle/hmac.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace kx {

class SqliteDatabase;

class ProtectedStore {
public:
    // `secret` comes from the settings, never from code. Only its HMAC state is kept, and it is
    // never logged. Null, with an error logged, for an empty secret or when no store can be had
    // at `file` (see KeyValueStore::Open; a damaged file is kept aside the same way).
    static std::unique_ptr<ProtectedStore> Open(const std::filesystem::path& file, std::string_view secret);
    ~ProtectedStore();
    ProtectedStore(const ProtectedStore&) = delete;
    ProtectedStore& operator=(const ProtectedStore&) = delete;

    std::optional<std::int64_t> GetInt(std::string_view key) const;
    // Committed before it returns; false with an error logged when the write failed.
    bool SetInt(std::string_view key, std::int64_t value);
    // True only for a value that GetInt would return.
    bool Has(std::string_view key) const;
    bool Remove(std::string_view key);

    const std::filesystem::path& file() const;

private:
    ProtectedStore(std::unique_ptr<SqliteDatabase> db, const hmac_sha256_ctx& mac);
    void Tag(std::string_view key, std::int64_t value, std::uint8_t* out) const;
    std::optional<std::int64_t> GetLocked(std::string_view key) const;

    mutable std::mutex mutex_;
    std::unique_ptr<SqliteDatabase> db_;
    hmac_sha256_ctx mac_;                                // keyed once; copied per tag
    mutable std::set<std::string, std::less<>> warned_;  // keys already reported as failing
};

}  // namespace kx

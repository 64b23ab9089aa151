/*
 * Stores integers in SQLite, each beside a keyed tag computed from its key and value. Open turns
 * the secret into a MAC state that Tag copies for each computation. SetInt writes value and tag
 * together; GetLocked recomputes the tag on every read and returns the value only when it matches,
 * and both GetInt and Has go through it. The mutex covers the database and the set of keys already
 * warned about.
 */
#include "engine/store/ProtectedStore.h"

#include <nettle/memops.h>
#include <nettle/sha2.h>
#include <sqlite3.h>

#include <array>

#include "engine/core/Logger.h"
#include "engine/store/SqliteDatabase.h"

namespace kx {
namespace {

constexpr std::string_view kSchema =
    "CREATE TABLE IF NOT EXISTS protected(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL,"
    " tag BLOB NOT NULL) WITHOUT ROWID;";

// Indexes into kStatements; keep both in the same order.
enum Statement : std::size_t { kGet, kSet, kRemove };
constexpr std::array<std::string_view, 3> kStatements = {
    "SELECT value, tag FROM protected WHERE key = ?1",
    "INSERT INTO protected(key, value, tag) VALUES(?1, ?2, ?3)"
    " ON CONFLICT(key) DO UPDATE SET value = excluded.value, tag = excluded.tag",
    "DELETE FROM protected WHERE key = ?1",
};

// Bumping this invalidates every stored tag.
constexpr std::string_view kTagContext = "kestrix.protected.v1";

// Writes eight bytes, highest first, whatever the machine's own byte order, so a tag comes out the
// same everywhere: 258 gives six zero bytes, then 1, 2.
void PutBigEndian(std::uint64_t v, std::uint8_t* out) {
    for (int i = 7; i >= 0; --i) {
        out[i] = static_cast<std::uint8_t>(v & 0xff);
        v >>= 8;
    }
}

// Writes through volatile, because the compiler may drop a plain memset on an object that is about
// to die.
void Wipe(void* p, std::size_t n) {
    volatile auto* bytes = static_cast<volatile unsigned char*>(p);
    while (n--) *bytes++ = 0;
}

}  // namespace

std::unique_ptr<ProtectedStore> ProtectedStore::Open(const std::filesystem::path& file, std::string_view secret) {
    // Checked before the database is opened, so a missing secret creates no file.
    if (secret.empty()) {
        Logger::Error("ProtectedStore: no secret was given for '" + file.string() + "'; refusing to open it");
        return nullptr;
    }
    auto db = SqliteDatabase::Open(file, "ProtectedStore", kSchema, kStatements);
    if (!db) return nullptr;
    hmac_sha256_ctx mac;
    hmac_sha256_set_key(&mac, secret.size(), reinterpret_cast<const std::uint8_t*>(secret.data()));
    auto store = std::unique_ptr<ProtectedStore>(new ProtectedStore(std::move(db), mac));
    // The store has its own copy by now; this one would otherwise stay behind on the stack.
    Wipe(&mac, sizeof mac);
    return store;
}

ProtectedStore::ProtectedStore(std::unique_ptr<SqliteDatabase> db, const hmac_sha256_ctx& mac)
    : db_(std::move(db)), mac_(mac) {}

ProtectedStore::~ProtectedStore() { Wipe(&mac_, sizeof mac_); }

const std::filesystem::path& ProtectedStore::file() const { return db_->file(); }

// The message is context, key length, key, value: the length keeps ("ab", v) and ("a", ...) apart.
void ProtectedStore::Tag(std::string_view key, std::int64_t value, std::uint8_t* out) const {
    // Works on a copy: updates change the state, and mac_ must stay as it was right after keying
    // for the next tag.
    hmac_sha256_ctx mac = mac_;
    std::uint8_t word[8];
    hmac_sha256_update(&mac, kTagContext.size(), reinterpret_cast<const std::uint8_t*>(kTagContext.data()));
    PutBigEndian(key.size(), word);
    hmac_sha256_update(&mac, sizeof word, word);
    hmac_sha256_update(&mac, key.size(), reinterpret_cast<const std::uint8_t*>(key.data()));
    // The cast keeps the bit pattern, so negative values work too: -1 is hashed as eight 0xff
    // bytes.
    PutBigEndian(static_cast<std::uint64_t>(value), word);
    hmac_sha256_update(&mac, sizeof word, word);
    hmac_sha256_digest(&mac, SHA256_DIGEST_SIZE, out);
    Wipe(&mac, sizeof mac);
}

// The caller must hold mutex_, which guards the statement and warned_ alike. A missing row, a read
// error and a failed check all come back empty; they differ only in what is logged.
std::optional<std::int64_t> ProtectedStore::GetLocked(std::string_view key) const {
    auto query = db_->Use(kGet);
    query.Bind(1, key);
    if (!query.Step()) {
        if (!query.ok()) db_->LogFailure("reading '" + std::string(key) + "'", query);
        return std::nullopt;
    }
    // Types are checked before reading: SQLite would quietly turn a text '12' into 12.
    bool valid = false;
    std::int64_t value = 0;
    if (query.ColumnType(0) == SQLITE_INTEGER && query.ColumnType(1) == SQLITE_BLOB) {
        value = query.ColumnInt64(0);
        auto stored = query.ColumnBlob(1);
        std::uint8_t expected[SHA256_DIGEST_SIZE];
        Tag(key, value, expected);
        // The size is compared first, since memeql_sec reads the full tag length from both sides
        // and a shorter blob would be overrun. Its running time does not depend on where the bytes
        // differ.
        valid = stored.size() == sizeof expected && memeql_sec(stored.data(), expected, sizeof expected);
    }
    if (valid) return value;
    // The set compares with std::less<>, so this lookup takes the string_view without building a
    // string.
    if (warned_.find(key) == warned_.end()) {
        warned_.emplace(key);
        Logger::Warning("ProtectedStore: '" + std::string(key) + "' in '" + db_->file().string() +
                        "' fails its check (edited by hand, or written under another secret); reading it as absent");
    }
    return std::nullopt;
}

std::optional<std::int64_t> ProtectedStore::GetInt(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return GetLocked(key);
}

bool ProtectedStore::Has(std::string_view key) const {
    std::lock_guard lock(mutex_);
    // Runs the full tag check rather than just looking for a row, so a row that fails it counts as
    // absent here too.
    return GetLocked(key).has_value();
}

// Does not look at the old row, so writing to a key whose check fails replaces it with a valid
// one.
bool ProtectedStore::SetInt(std::string_view key, std::int64_t value) {
    std::lock_guard lock(mutex_);
    std::uint8_t tag[SHA256_DIGEST_SIZE];
    Tag(key, value, tag);
    auto query = db_->Use(kSet);
    if (query.Bind(1, key) && query.Bind(2, value) && query.BindBlob(3, tag) && query.Run()) {
        // A later tampering with this key deserves its own warning.
        if (auto it = warned_.find(key); it != warned_.end()) warned_.erase(it);
        return true;
    }
    db_->LogFailure("writing '" + std::string(key) + "'", query);
    return false;
}

// Deletes by key without checking the tag, so rows that read as absent can be removed as well.
bool ProtectedStore::Remove(std::string_view key) {
    std::lock_guard lock(mutex_);
    auto query = db_->Use(kRemove);
    if (query.Bind(1, key) && query.Run()) {
        // Forgets the earlier warning, so a bad row that turns up under this key later is reported
        // again.
        if (auto it = warned_.find(key); it != warned_.end()) warned_.erase(it);
        return true;
    }
    db_->LogFailure("removing '" + std::string(key) + "'", query);
    return false;
}

}  // namespace kx

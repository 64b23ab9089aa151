/*
 * Checks an integer store whose rows each carry a tag that depends on a secret, so rows changed
 * outside the store are noticed on reading. Tests write through the store, close it, change the
 * file directly with SQLite, then reopen it with the same or another secret. A row whose tag does
 * not fit must read as absent, while other rows keep working. LogCapture confirms that the warning
 * names the key without giving away the secret, the tag or the value.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>

#include "engine/core/Logger.h"
#include "engine/store/ProtectedStore.h"
#include "store/TempFolder.h"

namespace kx {
namespace {

using test::TempFolder;

constexpr const char* kSecret = "settings-secret-4f9c2a";

// Runs one SQL statement on the file, as someone with the sqlite3 tool would.
void HandEdit(const std::filesystem::path& file, const std::string& sql) {
    // A separate connection that bypasses the store, so no tag is recalculated. The callers have
    // closed their store by then.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "") << sql;
    sqlite3_free(error);
    sqlite3_close(db);
}

std::string TagHex(const std::filesystem::path& file, const char* key) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT hex(tag) FROM protected WHERE key = ?1", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
    std::string hex;
    // The text belongs to the statement and goes away with sqlite3_finalize, so it is copied
    // first. A missing row leaves the result empty.
    if (sqlite3_step(st) == SQLITE_ROW) hex = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return hex;
}

TEST(ProtectedStore, ValuesSurviveReopeningAcrossTheWholeRange) {
    TempFolder folder;
    // The smallest and largest 64-bit values catch any narrowing or loss of sign on the way to the
    // file and back.
    const std::pair<const char*, std::int64_t> values[] = {
        {"zero", 0}, {"minus", -1}, {"coins", 1234567890123}, {"min", LLONG_MIN}, {"max", LLONG_MAX}};
    {
        auto store = ProtectedStore::Open(folder / "p.db", kSecret);
        ASSERT_TRUE(store);
        for (auto [key, value] : values) ASSERT_TRUE(store->SetInt(key, value));
        ASSERT_TRUE(store->SetInt("coins", 5));  // overwrite keeps a valid tag
    }
    auto store = ProtectedStore::Open(folder / "p.db", kSecret);
    ASSERT_TRUE(store);
    // "coins" was overwritten after the loop, so 5 is expected for it and not the value in the
    // table.
    for (auto [key, value] : values) EXPECT_EQ(store->GetInt(key), std::string(key) == "coins" ? 5 : value) << key;
    EXPECT_TRUE(store->Has("max"));
    EXPECT_TRUE(store->Remove("max"));
    EXPECT_FALSE(store->Has("max"));
    EXPECT_EQ(store->GetInt("never"), std::nullopt);
}

struct Tamper {
    const char* what;
    const char* sql;
    // Must match a key the SQL touches, because the test expects this one to fail and the others
    // to hold.
    const char* badKey;  // reads as absent afterwards; "coins" and "gems" otherwise keep their values
};
void PrintTo(const Tamper& t, std::ostream* os) { *os << t.what; }

// Together the edits show what a tag has to cover: the value, its stored type and the key. A tag
// taken from "gems", or a whole row copied to "gold", is genuine but belongs to another key.
const Tamper kTampers[] = {
    {"value raised", "UPDATE protected SET value = 999999 WHERE key = 'coins'", "coins"},
    {"value as text", "UPDATE protected SET value = 'lots' WHERE key = 'coins'", "coins"},
    {"tag of another row",
     "UPDATE protected SET tag = (SELECT tag FROM protected WHERE key = 'gems') WHERE key = 'coins'", "coins"},
    {"row copied under a new key", "INSERT INTO protected SELECT 'gold', value, tag FROM protected WHERE key = 'coins'",
     "gold"},
    {"tag cut short", "UPDATE protected SET tag = substr(tag, 1, 31) WHERE key = 'coins'", "coins"},
    {"tag as hex text", "UPDATE protected SET tag = hex(tag) WHERE key = 'coins'", "coins"},
};

class TamperedStore : public ::testing::TestWithParam<Tamper> {};

TEST_P(TamperedStore, ReadsAsAbsentWithOneWarningThatLeaksNothing) {
    const Tamper& t = GetParam();
    TempFolder folder;
    auto file = folder / "p.db";
    {
        auto store = ProtectedStore::Open(file, kSecret);
        store->SetInt("coins", 120);
        store->SetInt("gems", 7);
    }
    const std::string coinsTag = TagHex(file, "coins");
    // 64 hex digits are 32 bytes, which is why the "cut short" edit keeps 31.
    ASSERT_EQ(coinsTag.size(), 64u);
    HandEdit(file, t.sql);

    LogCapture log;
    auto store = ProtectedStore::Open(file, kSecret);
    ASSERT_TRUE(store);
    // Six reads of the bad key, through both getters, must add up to the single warning checked
    // below.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(store->GetInt(t.badKey), std::nullopt);
        EXPECT_FALSE(store->Has(t.badKey));
    }
    // In the copied row case "coins" itself was not edited and must keep its value.
    if (std::string(t.badKey) != "coins") {
        EXPECT_EQ(store->GetInt("coins"), 120);
    }
    EXPECT_EQ(store->GetInt("gems"), 7);

    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
    EXPECT_TRUE(log.Contains(std::string("'") + t.badKey + "'"));
    // The log may be read by others, so it must hold neither the secret, nor a valid tag, nor the
    // edited value.
    EXPECT_FALSE(log.Contains(kSecret));
    EXPECT_FALSE(log.Contains(coinsTag));
    EXPECT_FALSE(log.Contains("999999"));

    // Writing the key again makes it whole.
    EXPECT_TRUE(store->SetInt(t.badKey, 3));
    EXPECT_EQ(store->GetInt(t.badKey), 3);
}

INSTANTIATE_TEST_SUITE_P(Edits, TamperedStore, ::testing::ValuesIn(kTampers), [](const auto& info) {
    std::string name;
    for (const char* c = info.param.what; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
    return name;
});

// Under another secret a valid row looks like an altered one: it is absent with one warning. It
// must stay in the file, so the first secret still reads 50 afterwards.
TEST(ProtectedStore, AnotherSecretSeesNothingAndDestroysNothing) {
    TempFolder folder;
    auto file = folder / "p.db";
    ProtectedStore::Open(file, kSecret)->SetInt("coins", 50);
    {
        LogCapture log;
        auto other = ProtectedStore::Open(file, "a-different-secret");
        ASSERT_TRUE(other);
        EXPECT_EQ(other->GetInt("coins"), std::nullopt);
        EXPECT_EQ(log.Lines().size(), 1u);
    }
    EXPECT_EQ(ProtectedStore::Open(file, kSecret)->GetInt("coins"), 50);
}

TEST(ProtectedStore, RefusesAnEmptySecret) {
    TempFolder folder;
    LogCapture log;
    EXPECT_EQ(ProtectedStore::Open(folder / "p.db", ""), nullptr);
    EXPECT_TRUE(log.Contains("no secret"));
    // The secret has to be checked before the database is opened, since opening would create the
    // file.
    EXPECT_FALSE(std::filesystem::exists(folder / "p.db"));
}

// 1000 '#' characters are no SQLite file; the store must start afresh under the same name and
// accept writes.
TEST(ProtectedStore, DamagedFileIsKeptAsideLikeAnyStore) {
    TempFolder folder;
    auto file = folder / "p.db";
    test::WriteBytes(file, std::string(1000, '#'));
    LogCapture log;
    auto store = ProtectedStore::Open(file, kSecret);
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->SetInt("coins", 1));
    EXPECT_TRUE(log.Contains("p.db.damaged-"));
}

}  // namespace
}  // namespace kx

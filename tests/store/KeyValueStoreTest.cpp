/*
 * Exercises a key-value store kept in one SQLite file: plain reads and writes, durability across
 * reopening and a killed process, and recovery from damage. Most tests open a store in a temporary
 * folder, close it by ending a scope or resetting the pointer, and open the same path again to see
 * what reached the disk. The damage tests first build or spoil the file and its "-wal" log by
 * hand, save the bytes, then open the store and compare what was set aside with those bytes. A
 * LogCapture started just before the open shows whether recovery was silent or reported.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <set>
#include <thread>

#include "engine/core/Logger.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/SqliteDatabase.h"
#include "store/TempFolder.h"

namespace kx {
namespace {

using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

// Values that break a store which binds with strlen, trims, or mixes up text and blobs.
const std::pair<std::string, std::string> kValues[] = {
    {"empty", ""},
    {"player.name", "Ærøskøbing 🚀"},
    {std::string("nul\0key", 7), std::string("a\0b\0", 4)},
    {"quote", "it's \"fine\"; DROP TABLE kv; --"},
    {"big", std::string(1 << 20, 'z')},
    {"", "the empty key"},
};

TEST(KeyValueStore, ValuesSurviveReopening) {
    TempFolder folder;
    auto file = folder / "nested/deeper/profile.db";  // folders made on first use
    {
        // The inner scope destroys the store, so the reads below come from the file and not from a
        // live connection.
        auto store = KeyValueStore::Open(file);
        ASSERT_TRUE(store);
        for (const auto& [key, value] : kValues) ASSERT_TRUE(store->Set(key, value));
    }
    auto store = KeyValueStore::Open(file);
    ASSERT_TRUE(store);
    for (const auto& [key, value] : kValues) EXPECT_EQ(store->Get(key), value) << key;
    EXPECT_EQ(store->Get("nul"), std::nullopt);  // a key is not cut at its NUL
}

// "b" is set before "a", yet Keys must list them sorted, and the second Set of "b" must replace
// the value without adding a key. Removing an absent key counts as success.
TEST(KeyValueStore, OverwriteRemoveClearAndKeys) {
    TempFolder folder;
    auto store = KeyValueStore::Open(folder / "kv.db");
    ASSERT_TRUE(store);
    store->Set("b", "1");
    store->Set("a", "1");
    store->Set("b", "2");
    store->Set("c", "");
    EXPECT_EQ(store->Get("b"), "2");
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(store->Has("c"));  // an empty value is still a value
    EXPECT_FALSE(store->Has("d"));

    EXPECT_TRUE(store->Remove("a"));
    EXPECT_TRUE(store->Remove("never-there"));
    EXPECT_FALSE(store->Has("a"));
    EXPECT_EQ(store->Get("a"), std::nullopt);
    EXPECT_EQ(store->Keys(), (std::vector<std::string>{"b", "c"}));

    EXPECT_TRUE(store->Clear());
    EXPECT_TRUE(store->Keys().empty());
    EXPECT_TRUE(store->Set("a", "again"));
    EXPECT_EQ(store->Get("a"), "again");
}

TEST(KeyValueStore, CallsReuseTheirPreparedStatements) {
    TempFolder folder;
    auto store = KeyValueStore::Open(folder / "kv.db");
    ASSERT_TRUE(store);
    // Taken after Open, so statements prepared while opening are not counted. The 20 rounds and
    // the Clear that follow must leave the counter where it is.
    auto prepared = SqliteDatabase::StatementsPrepared();
    for (int i = 0; i < 20; ++i) {
        store->Set("k" + std::to_string(i), "v");
        (void)store->Get("k");
        (void)store->Has("k");
        (void)store->Keys();
        store->Remove("k0");
    }
    store->Clear();
    EXPECT_EQ(SqliteDatabase::StatementsPrepared(), prepared);
}

// Four threads share one store and its statements. If one thread bound its key while another was
// between binding and stepping, a value would land under the wrong key, which the value text
// reveals because it repeats its key.
TEST(KeyValueStore, ThreadsDoNotMixUpEachOthersBindings) {
    TempFolder folder;
    auto store = KeyValueStore::Open(folder / "kv.db");
    ASSERT_TRUE(store);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 25; ++i) {
                std::string key = std::to_string(t) + "/" + std::to_string(i);
                // The Get that follows asks for a neighbour's key, thread 3 wrapping round to 0,
                // to mix reads with writes. Its result is ignored since the neighbour may not have
                // written that key yet.
                store->Set(key, "value of " + key);
                (void)store->Get(std::to_string((t + 1) % 4) + "/" + std::to_string(i));
            }
        });
    // All threads must finish before the check, which expects all 100 keys with their own values.
    for (auto& th : threads) th.join();
    for (int t = 0; t < 4; ++t)
        for (int i = 0; i < 25; ++i) {
            std::string key = std::to_string(t) + "/" + std::to_string(i);
            EXPECT_EQ(store->Get(key), "value of " + key);
        }
}

// A child process writes and reports each finished Set through a pipe; the parent kills it with no
// chance to close the store, then checks that every reported value is in the file.
TEST(KeyValueStore, EverySetThatReturnedSurvivesAKill) {
    TempFolder folder;
    auto file = folder / "kv.db";
    // acks[0] is the reading end, kept by the parent, and acks[1] the writing end, kept by the
    // child. Each side closes the other end after the fork.
    int acks[2];
    ASSERT_EQ(::pipe(acks), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child writes until killed, reporting each Set only after it has returned.
        ::close(acks[0]);
        auto store = KeyValueStore::Open(file);
        // The bound only stops a runaway child; the parent is expected to kill it long before.
        // Leaving the loop leads to _exit, so the child never runs the rest of the test or the
        // parent's cleanup.
        for (std::uint32_t i = 0; store && i < 1000000; ++i) {
            if (!store->Set("k" + std::to_string(i), "v" + std::to_string(i))) break;
            // The index goes out after Set has returned, so a number in the pipe proves a
            // completed write. The reverse does not hold: a last Set may finish without being
            // reported.
            if (::write(acks[1], &i, sizeof i) != sizeof i) break;
        }
        ::_exit(1);
    }
    ::close(acks[1]);
    std::uint32_t acknowledged = 0, index = 0;
    // Between 40 and 99 depending on the process id, so repeated runs stop the writer at different
    // points.
    const std::uint32_t killAfter = 40 + static_cast<std::uint32_t>(::getpid() % 60);
    // Goes on reading after the kill, because reports already in the pipe also count as promises.
    // It ends at end of file, which arrives only because the parent closed its own writing end.
    while (::read(acks[0], &index, sizeof index) == sizeof index) {
        // Indexes start at 0, so index 39 means 40 values were acknowledged.
        acknowledged = index + 1;
        if (acknowledged == killAfter) ::kill(child, SIGKILL);
    }
    ::close(acks[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Rules out a child that gave up by itself, for example on a failed Set, which would make the
    // rest of the test prove nothing.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child stopped by itself";
    ASSERT_GE(acknowledged, killAfter);

    LogCapture log;
    auto store = KeyValueStore::Open(file);
    ASSERT_TRUE(store);
    EXPECT_TRUE(log.Lines().empty()) << "a killed writer must not leave a damaged file";
    // Checks the acknowledged values only; one more may exist if the child was killed between Set
    // and its report.
    for (std::uint32_t i = 0; i < acknowledged; ++i)
        ASSERT_EQ(store->Get("k" + std::to_string(i)), "v" + std::to_string(i)) << "lost value " << i;
}

// ---- damaged files ----

struct Damage {
    const char* name;
    // Creates the file at the given path in its damaged state. The lambdas in the table capture
    // nothing, so they convert to this plain function pointer.
    void (*make)(const std::filesystem::path& file);
};
// GoogleTest finds this by name to print the parameter; without it the struct would be shown as
// raw bytes.
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

// 200 values of 100 bytes are over 20000 bytes, so the file spans several 4096-byte pages. The
// store closes on return, before the caller edits the bytes.
void MakeRealStore(const std::filesystem::path& file) {
    auto store = KeyValueStore::Open(file);
    for (int i = 0; i < 200; ++i) store->Set("key" + std::to_string(i), std::string(100, 'x'));
}

void ExecSql(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// Covers files that are not SQLite at all, files broken at different depths, and sound databases
// whose "kv" is not the table the store needs.
const Damage kDamages[] = {
    {"garbage", [](const std::filesystem::path& f) { WriteBytes(f, std::string(3000, '\x5a') + "not a database"); }},
    {"cut inside the header",
     [](const std::filesystem::path& f) {
         MakeRealStore(f);
         // An SQLite header is 100 bytes long, so 50 bytes cut it in half.
         WriteBytes(f, ReadBytes(f).substr(0, 50));
     }},
    {"header alone", [](const std::filesystem::path& f) { WriteBytes(f, std::string("SQLite format 3\0", 16)); }},
    {"pages overwritten",
     [](const std::filesystem::path& f) {
         MakeRealStore(f);
         std::string bytes = ReadBytes(f);
         // Starts after the first 4096 bytes, leaving the header intact so the damage lies deeper
         // in the file. The cast keeps the low byte: offset 4096 becomes 0 and 4097 becomes 7.
         for (std::size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
         WriteBytes(f, bytes);
     }},
    {"someone else's kv table",
     [](const std::filesystem::path& f) { ExecSql(f, "CREATE TABLE kv(name TEXT, score INTEGER)"); }},
    {"an index where the table goes",
     [](const std::filesystem::path& f) { ExecSql(f, "CREATE TABLE t(a); CREATE INDEX kv ON t(a)"); }},
    {"unsupported schema format",
     [](const std::filesystem::path& f) {
         MakeRealStore(f);
         std::string bytes = ReadBytes(f);
         bytes[47] = 9;  // the low byte of the schema format number; SQLite knows 1 to 4
         WriteBytes(f, bytes);
     }},
};

// "<name>.damaged-YYYYMMDD-HHMMSS", exactly.
bool IsAsideName(const std::string& found, const std::string& name) {
    const std::string prefix = name + ".damaged-";
    // The 15 extra characters are 8 date digits, a dash and 6 time digits. The length is compared
    // first, so the indexing below stays within the string.
    if (found.size() != prefix.size() + 15 || found.compare(0, prefix.size(), prefix) != 0) return false;
    for (std::size_t i = 0; i < 15; ++i) {
        char c = found[prefix.size() + i];
        // Index 8 is the dash between date and time; the other positions must be digits. The cast
        // is needed because isdigit is undefined for negative char values.
        if (i == 8 ? c != '-' : !std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

class DamagedStore : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedStore, IsKeptAsideAndAFreshStoreStarts) {
    TempFolder folder;
    auto file = folder / "profile.db";
    GetParam().make(file);
    // Read before Open, which moves the damaged file away and puts a new one at this path.
    const std::string original = ReadBytes(file);

    LogCapture log;
    auto store = KeyValueStore::Open(file);
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->Keys().empty());
    EXPECT_TRUE(store->Set("fresh", "yes"));

    std::vector<std::filesystem::path> aside;
    for (auto& entry : std::filesystem::directory_iterator(folder.path()))
        if (IsAsideName(entry.path().filename().string(), "profile.db")) aside.push_back(entry.path());
    // Exactly one: a second copy would mean that recovery ran twice during a single open.
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0]), original) << "the damaged copy must be kept byte for byte";

    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_TRUE(log.Contains(file.string()));
    EXPECT_TRUE(log.Contains(aside[0].string()));

    // Closes the first connection, so the reopened store has to find "fresh" on disk. That open
    // must also accept the new file as sound.
    store.reset();
    EXPECT_EQ(KeyValueStore::Open(file)->Get("fresh"), "yes");
}

// Test names may hold only letters, digits and underscores, so the rest is dropped: "header alone"
// becomes "headeralone". Two damages must therefore differ in their letters or digits.
INSTANTIATE_TEST_SUITE_P(Kinds, DamagedStore, ::testing::ValuesIn(kDamages), [](const auto& info) {
    std::string name;
    for (const char* c = info.param.name; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
    return name;
});

// The time in the kept name has one-second steps, so two quick damages want the same name. The
// second copy must not replace the first.
TEST(KeyValueStore, DamageTwiceInOneSecondKeepsBothCopies) {
    TempFolder folder;
    auto file = folder / "kv.db";
    LogCapture log;
    for (const char* junk : {"first junk file.....", "second junk file...."}) {
        WriteBytes(file, std::string(junk) + std::string(600, '!'));
        ASSERT_TRUE(KeyValueStore::Open(file));
    }
    // Each copy is known by its first four bytes. The names are matched loosely here, by
    // ".damaged-" alone, so this test does not fix how a clash is resolved.
    std::set<std::string> kept;
    for (auto& entry : std::filesystem::directory_iterator(folder.path()))
        if (entry.path().filename().string().find(".damaged-") != std::string::npos)
            kept.insert(ReadBytes(entry.path()).substr(0, 4));
    EXPECT_EQ(kept, (std::set<std::string>{"firs", "seco"}));
}

TEST(KeyValueStore, LeftoverLogGoesWithTheDamagedCopy) {
    // A crash leaves the latest commits in "-wal" only. If the file itself is then damaged, that
    // log belongs to the kept copy: left in place, SQLite deletes it on opening the fresh file.
    TempFolder folder;
    auto file = folder / "kv.db";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // The checkpoint moves the table into the main file and empties the log, so the row inserted
    // afterwards is in the log alone.
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL)"
                 " WITHOUT ROWID; PRAGMA wal_checkpoint(TRUNCATE); INSERT INTO kv VALUES('stale', 'old');",
                 nullptr, nullptr, nullptr);
    // Without this, closing the last connection would copy the log into the main file and delete
    // it, and there would be nothing left over to test.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(db);
    auto wal = file;
    wal += "-wal";
    const std::string log = ReadBytes(wal);
    ASSERT_FALSE(log.empty());
    std::string bytes = ReadBytes(file);
    // Replaces the 100-byte header only and keeps the file size. With no page 1 in the log, SQLite
    // cannot get a good header from there either.
    bytes.replace(0, 100, std::string(100, '\x7f'));  // the header goes; the log has no page 1
    WriteBytes(file, bytes);

    LogCapture capture;
    auto store = KeyValueStore::Open(file);
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->Keys().empty());
    EXPECT_TRUE(store->Set("fresh", "new"));
    std::filesystem::path keptLog;
    for (auto& entry : std::filesystem::directory_iterator(folder.path())) {
        std::string name = entry.path().filename().string();
        // The kept log must end in "-wal" after the damaged name, the name SQLite would look for
        // beside the kept copy.
        if (name.find(".damaged-") != std::string::npos && name.ends_with("-wal")) keptLog = entry.path();
    }
    ASSERT_FALSE(keptLog.empty());
    EXPECT_EQ(ReadBytes(keptLog), log);
}

// Three one-frame commits ("a", "b", "c") left in the log of a sound file, as a crash leaves them.
constexpr std::size_t kPageSize = 4096, kWalHeader = 32, kFrame = 24 + kPageSize;
// Each INSERT runs outside a transaction and so commits by itself, giving one frame per row. The
// tests rely on this layout to aim at a given commit.
void LeaveThreeCommitsInTheLog(const std::filesystem::path& file) {
    KeyValueStore::Open(file)->Set("base", "kept");  // checkpointed into the file on close
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    for (const char* sql :
         {"INSERT INTO kv VALUES('a', '1')", "INSERT INTO kv VALUES('b', '2')", "INSERT INTO kv VALUES('c', '3')"})
        sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(db);
}

TEST(KeyValueStore, DamagedLogIsKeptAsideAndTheCommitsBeforeTheDamageStay) {
    struct Case {
        const char* what;
        std::size_t flipAt;  // byte of the log to flip, or npos
        std::size_t cutTo;   // length to cut the log to, or npos
        std::vector<std::string> keys;
        bool damaged;
    };
    constexpr auto npos = std::string::npos;
    // Gives the offset of a byte 100 into the page data of a frame, counted from 0: page(1) is 32
    // + 4120 + 24 + 100 = 4276, inside the second commit.
    const auto page = [](std::size_t frame) { return kWalHeader + frame * kFrame + 24 + 100; };
    // Frame checksums build on the ones before, so reading stops at the first bad frame: flipping
    // the second commit loses "c" too. A bad log header loses all three. A short last frame is
    // what an interrupted write leaves, so it is not damage.
    const Case cases[] = {
        {"sound log", npos, npos, {"a", "b", "base", "c"}, false},
        {"last frame cut short: a commit that never finished",
         npos,
         kWalHeader + 2 * kFrame + 1000,
         {"a", "b", "base"},
         false},
        {"second commit flipped", page(1), npos, {"a", "base"}, true},
        {"last commit flipped", page(2), npos, {"a", "b", "base"}, true},
        {"log header flipped", 20, npos, {"base"}, true},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        auto file = folder / "kv.db";
        auto wal = file;
        wal += "-wal";
        LeaveThreeCommitsInTheLog(file);
        std::string log = ReadBytes(wal);
        // Guards the offsets above: 32 + 3 * 4120 = 12392 bytes. Another page size or an extra
        // frame would make the flips hit the wrong place.
        ASSERT_EQ(log.size(), kWalHeader + 3 * kFrame) << "one frame per commit";
        // XOR with 0x40 flips one bit, so the byte is sure to change whatever it held.
        if (c.flipAt != npos) log[c.flipAt] = static_cast<char>(log[c.flipAt] ^ 0x40);
        if (c.cutTo != npos) log.resize(c.cutTo);
        WriteBytes(wal, log);
        // Saved before Open, since recovery may write the surviving commits into the main file.
        const std::string main = ReadBytes(file);

        LogCapture capture;
        auto store = KeyValueStore::Open(file);
        ASSERT_TRUE(store) << c.what;
        EXPECT_EQ(store->Keys(), c.keys) << c.what;
        EXPECT_TRUE(store->Set("later", "yes")) << c.what;

        std::vector<std::filesystem::path> kept;
        for (auto& entry : std::filesystem::directory_iterator(folder.path()))
            if (IsAsideName(entry.path().filename().string(), "kv.db")) kept.push_back(entry.path());
        if (!c.damaged) {
            EXPECT_TRUE(kept.empty()) << c.what;
            EXPECT_TRUE(capture.Lines().empty()) << c.what;
        } else {
            ASSERT_EQ(kept.size(), 1u) << c.what;
            EXPECT_EQ(ReadBytes(kept[0]), main) << c.what;
            auto keptLog = kept[0];
            keptLog += "-wal";
            EXPECT_EQ(ReadBytes(keptLog), log) << c.what << ": the log is kept as it was found";
            ASSERT_EQ(capture.Lines().size(), 1u) << c.what;
            EXPECT_EQ(capture.Lines()[0].level, LogLevel::Error) << c.what;
            EXPECT_TRUE(capture.Contains(wal.string())) << c.what;
            EXPECT_TRUE(capture.Contains(kept[0].string())) << c.what;
        }

        // A clean close folds the log into the main file and removes both side files, so anything
        // still there would be a leftover from recovery.
        store.reset();
        for (const char* leftover : {"kv.db-wal", "kv.db-shm"})
            EXPECT_FALSE(std::filesystem::exists(folder / leftover)) << c.what << ": " << leftover;
        EXPECT_EQ(KeyValueStore::Open(file)->Get("later"), "yes") << c.what;
    }
}

// SQLite treats a file of zero bytes as a new database, so nothing may be set aside or logged.
TEST(KeyValueStore, EmptyFileIsANewStoreNotDamage) {
    TempFolder folder;
    auto file = folder / "kv.db";
    WriteBytes(file, "");
    LogCapture log;
    auto store = KeyValueStore::Open(file);
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->Set("a", "b"));
    EXPECT_TRUE(log.Lines().empty());
}

TEST(KeyValueStore, RefusesPathsItCannotUseAndTouchesNothing) {
    TempFolder folder;
    std::filesystem::create_directories(folder / "a-folder/inside");
    WriteBytes(folder / "a-file", "keep me");
    // The first path is itself a folder; the second needs a folder where a plain file stands. Both
    // must give a null store and one log line, leaving the existing content alone.
    for (const auto& path : {folder / "a-folder", folder / "a-file/kv.db"}) {
        LogCapture log;
        EXPECT_EQ(KeyValueStore::Open(path), nullptr) << path;
        EXPECT_EQ(log.Lines().size(), 1u) << path;
    }
    EXPECT_TRUE(std::filesystem::exists(folder / "a-folder/inside"));
    EXPECT_EQ(ReadBytes(folder / "a-file"), "keep me");
}

}  // namespace
}  // namespace kx

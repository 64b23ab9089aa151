// The preference store's cost: SPrefs::SetInt (seal + committed write) against a plain SQLite
// upsert and commit of the same row, on files side by side with the store's settings (WAL,
// synchronous=FULL), as a ratio (target: at most 1.5); and SPrefs::GetInt (read + open) in
// microseconds.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <string>

#include "profile/SPrefs.h"

namespace {

constexpr int kValues = 16;  // writes rotate through these, so every write changes the row

std::filesystem::path BenchDir() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("kestrix-bench-prefs-" + std::to_string(::getpid()));
        std::filesystem::remove_all(d);
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

int Value(std::int64_t i) { return 1000000 + static_cast<int>(i % kValues); }

// The same row as SPrefs writes it (the same sealed texts), by hand, with the store's settings.
class PlainTable {
public:
    PlainTable() {
        for (int v = 0; v < kValues; ++v) sealed_[v] = SPrefs::encrypt(std::to_string(Value(v)));
        const std::string file = (BenchDir() / "plain.db").string();
        ok_ = sqlite3_open(file.c_str(), &db_) == SQLITE_OK &&
              sqlite3_exec(db_,
                           "PRAGMA synchronous=FULL; PRAGMA journal_mode=WAL;"
                           "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) "
                           "WITHOUT ROWID;",
                           nullptr, nullptr, nullptr) == SQLITE_OK &&
              sqlite3_prepare_v2(db_,
                                 "INSERT INTO kv(key, value) VALUES(?1, ?2) "
                                 "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                                 -1, &upsert_, nullptr) == SQLITE_OK;
    }
    ~PlainTable() {
        sqlite3_finalize(upsert_);
        sqlite3_close(db_);
    }
    bool ok() const { return ok_; }
    // One upsert in its own (auto-committed) transaction.
    bool Upsert(std::int64_t i) {
        const std::string& text = sealed_[i % kValues];
        sqlite3_bind_text(upsert_, 1, "kgcc", 4, SQLITE_STATIC);
        sqlite3_bind_text(upsert_, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        const bool done = sqlite3_step(upsert_) == SQLITE_DONE;
        sqlite3_reset(upsert_);
        return done;
    }

private:
    std::array<std::string, kValues> sealed_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    bool ok_ = false;
};

// Both writes in the same loop, one after the other, so a change in the disk's sync latency during
// the run weighs on both alike. Iteration time: the SPrefs write alone. Counters: the plain write
// and the ratio (target: at most 1.5).
void BM_SetIntAgainstPlainUpsert(benchmark::State& state) {
    PlainTable plain;
    if (!plain.ok() || !SPrefs::Open(BenchDir() / "prefs.db")) {
        state.SkipWithError("no store");
        return;
    }
    using Clock = std::chrono::steady_clock;
    Clock::duration prefs{}, bare{};
    std::int64_t i = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        SPrefs::SetInt("kgcc", Value(i));
        const auto t1 = Clock::now();
        if (!plain.Upsert(i)) state.SkipWithError("upsert failed");
        const auto t2 = Clock::now();
        prefs += t1 - t0;
        bare += t2 - t1;
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        ++i;
    }
    SPrefs::Close();
    const double prefsUs = std::chrono::duration<double, std::micro>(prefs).count() / static_cast<double>(i);
    const double bareUs = std::chrono::duration<double, std::micro>(bare).count() / static_cast<double>(i);
    state.counters["plain_us"] = bareUs;
    state.counters["ratio"] = bareUs > 0 ? prefsUs / bareUs : 0;
}
BENCHMARK(BM_SetIntAgainstPlainUpsert)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_SPrefsGetInt(benchmark::State& state) {
    if (!SPrefs::Open(BenchDir() / "prefs.db")) {
        state.SkipWithError("no store");
        return;
    }
    SPrefs::SetInt("kgcc", 1250);
    for (auto _ : state) benchmark::DoNotOptimize(SPrefs::GetInt("kgcc"));
    SPrefs::Close();
}
BENCHMARK(BM_SPrefsGetInt)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(BenchDir(), ec);
    return 0;
}

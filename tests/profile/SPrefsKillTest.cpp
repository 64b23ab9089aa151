// A child process writes preference values and is killed (SIGKILL) at random moments; every value
// whose setter had returned must read back on the next open, and the store must never be taken
// for a damaged file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "profile/SPrefs.h"
#include "support/TempDir.h"

namespace {

constexpr int kRounds = 50;
constexpr int kKeys = 8;              // keys 0..3 ints, 4..5 strings, 6..7 int arrays
constexpr int kWritesPerRound = 400;  // a child that is not killed stops here

std::string Key(int k) { return "key" + std::to_string(k); }

// What write `i` of round `round` stores, as the text the typed getter reads back.
std::string Expected(int round, int i) {
    const int k = i % kKeys;
    const int v = round * 100000 + i;
    if (k < 4) return std::to_string(v);
    if (k < 6) return "r" + std::to_string(round) + "-w" + std::to_string(i) + " \u00e9";
    return std::to_string(v) + "," + std::to_string(-v);
}

void Write(int round, int i) {
    const int k = i % kKeys;
    const int v = round * 100000 + i;
    if (k < 4)
        SPrefs::SetInt(Key(k), v);
    else if (k < 6)
        SPrefs::SetString(Key(k), Expected(round, i));
    else
        SPrefs::SetIntArray(Key(k), {v, -v});
}

std::string Read(int k) {
    if (k < 4) return SPrefs::HasKey(Key(k)) ? std::to_string(SPrefs::GetInt(Key(k), -1)) : "";
    if (k < 6) return SPrefs::GetString(Key(k), "");
    if (!SPrefs::HasKey(Key(k))) return "";
    const std::vector<int> v = SPrefs::GetIntArray(Key(k), "0");
    std::string out;
    for (std::size_t j = 0; j < v.size(); ++j) out += (j ? "," : "") + std::to_string(v[j]);
    return out;
}

// In the child: opens the store, writes, and reports each write whose setter returned on `ack`.
[[noreturn]] void Child(const std::filesystem::path& file, int round, int ack) {
    if (!SPrefs::Open(file)) ::_exit(3);
    for (int i = 0; i < kWritesPerRound; ++i) {
        Write(round, i);
        if (::write(ack, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) ::_exit(4);
    }
    ::_exit(0);
}

TEST(SPrefsKill, EveryValueWhoseSetterReturnedSurvivesAKill) {
    TempDir dir;
    const std::filesystem::path file = dir / "prefs.db";
    SPrefs::Close();  // nothing of this process's connection may reach a child
    std::mt19937 rng(20240601u);
    // Per key, the text the store holds for sure (empty: never written).
    std::vector<std::string> held(kKeys);
    int killedMidWrite = 0;

    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(pipeFds[0]);
            Child(file, round, pipeFds[1]);
        }
        ::close(pipeFds[1]);

        // Kill after a random number of acknowledged writes (0: during start-up or the first
        // write), then a random extra pause so the kill lands anywhere inside a write.
        const int killAfter = std::uniform_int_distribution<int>(0, 30)(rng);
        const auto pause = std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(rng));
        int last = -1;
        int value = 0;
        while (last + 1 < killAfter && ::read(pipeFds[0], &value, sizeof value) == sizeof value) last = value;
        std::this_thread::sleep_for(pause);
        ::kill(pid, SIGKILL);
        // Acknowledgements written before the kill are still in the pipe.
        ssize_t n;
        while ((n = ::read(pipeFds[0], &value, sizeof value)) == sizeof value || (n < 0 && errno == EINTR))
            if (n > 0) last = value;
        ::close(pipeFds[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        if (WIFEXITED(status)) {
            ASSERT_EQ(WEXITSTATUS(status), 0) << "the child could not write";
        }

        ASSERT_TRUE(SPrefs::Open(file));
        // Writes 0..last returned; write last + 1 may or may not have been committed.
        std::vector<std::string> sure = held;
        std::map<int, std::string> maybe;
        for (int i = 0; i <= last; ++i) sure[i % kKeys] = Expected(round, i);
        if (last + 1 < kWritesPerRound) maybe[(last + 1) % kKeys] = Expected(round, last + 1);
        for (int k = 0; k < kKeys; ++k) {
            const std::string got = Read(k);
            const auto m = maybe.find(k);
            if (m != maybe.end() && got == m->second && got != sure[k]) {
                ++killedMidWrite;
                sure[k] = got;
            }
            EXPECT_EQ(got, sure[k]) << Key(k) << " after " << last + 1 << " returned writes";
        }
        held = sure;
        SPrefs::Close();
        if (::testing::Test::HasFailure()) break;
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos)
            << "a kill made the store look damaged: " << entry.path();
    RecordProperty("committedButUnacknowledged", killedMidWrite);
}

}  // namespace

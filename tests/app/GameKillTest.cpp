// The real game flow (menu, a run played from a stored solution, the finish or fall, back to the
// menu with its crediting) in a child process that is killed (SIGKILL) at random moments. After each
// kill the profile must open, its level be the old or the next one, the coins never fewer than the
// child last saw stored, and never more than the run earned.
//
// The content is loaded once here and every child is forked from it, so a round costs only the
// flow itself. Kill moments are drawn half over the whole flow and half round the frames in which
// the first (unkilled) round wrote the profile, where a torn write would show.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/GameContent.h"
#include "app/scenes/SceneRegistry.h"
#include "app/sim/Replay.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "game/GameController.h"
#include "profile/ProfileFixture.h"
#include "screens/StartCanvasController.h"

namespace {

constexpr int kRounds = 200;
constexpr int kLevel = 3;  // a short level: some 600 frames of play
constexpr long kMenuFrames = 60;
constexpr long kBackFrames = 300;  // the menu after the run: its crediting and counting up
constexpr long kMaxFrames = 4000;  // a flow that has not ended by then is stuck
constexpr float kFrame = 1.0f / 60.0f;
const kx::Vector2 kTouchAt{270.0f, 480.0f};

// What the child saw stored at the end of a frame, and the coins its run had picked up.
struct Seen {
    long frame = -1;
    int level = 0;
    int coins = 0;
    int levelCoins = 0;
    int runCoins = 0;
    bool finished = false;
    int wealth() const { return coins + levelCoins; }
    bool SameStore(const Seen& o) const { return level == o.level && coins == o.coins && levelCoins == o.levelCoins; }
};

Seen Stored() {
    Seen s;
    s.level = SPrefs::GetInt(DataManager::kCurLevel, 0);
    s.coins = SPrefs::GetInt(DataManager::kCurCoins, 0);
    s.levelCoins = SPrefs::GetInt(DataManager::kLevelCoins, 0);
    return s;
}

class GameKill : public ProfileTest {
protected:
    // The profile lives in memory where it can: a kill needs no disk flush to test, and every
    // committed write costs one, which would make the rounds wait on the disk.
    void SetUp() override {
        ProfileTest::SetUp();
        const std::filesystem::path shm = "/dev/shm";
        std::error_code ec;
        home = (std::filesystem::is_directory(shm, ec) ? shm : dir.path()) /
               ("kestrix-kill-" + std::to_string(::getpid()));
        std::filesystem::remove_all(home, ec);
        std::filesystem::create_directories(home);
        SPrefs::Close();
        ASSERT_TRUE(SPrefs::Open(home / "prefs.db"));
        store = kx::ProtectedStore::Open(home / "protected.db", "profile-test-secret");
        ASSERT_TRUE(store);
    }
    void TearDown() override {
        ProfileTest::TearDown();
        store.reset();
        std::error_code ec;
        std::filesystem::remove_all(home, ec);
    }
    std::filesystem::path home;

    // In the child: the app starts on the stored profile, opens the menu, plays, and reports every
    // frame on `ack`. Exits 0 once back in the menu with the run credited.
    [[noreturn]] void Child(const kestrix::Replay& solution, int ack) {
        if (!SPrefs::Open(home / "prefs.db")) ::_exit(3);
        store = kx::ProtectedStore::Open(home / "protected.db", "profile-test-secret");
        kestrix::RegisterScenes();
        DataManager* dm = Launch();
        if (dm == nullptr) ::_exit(3);
        kx::SceneManager::LoadScene("Start");
        GameController* run = nullptr;
        long runFrame = -1, backFrom = -1;
        bool finger = false;
        std::size_t cursor = 0;
        Seen seen;
        for (long frame = 0; frame < kMaxFrames; ++frame) {
            GameController* gc = GameController::instance();
            if (frame == kMenuFrames) {
                StartCanvasController* menu = StartCanvasController::instance();
                if (menu == nullptr) ::_exit(5);
                menu->PlayPressed();
            }
            if (gc != nullptr && gc != run && !gc->mGun) {
                // The run's scene is built: its set-up as the solution was made with.
                run = gc;
                if (solution.setup.rng)
                    kx::Random::global().SetState(*solution.setup.rng);
                else
                    kx::Random::InitState(solution.setup.seed);
                kx::Engine::ResetFixedStepPhase();
            }
            if (run != nullptr && gc == run && run->mGun && backFrom < 0) {
                const bool down = kestrix::FingerAt(solution.taps, ++runFrame, cursor);
                if (down != finger) {
                    if (down)
                        kx::Input::Simulate::TouchDown(0, kTouchAt);
                    else
                        kx::Input::Simulate::TouchUp(0);
                    finger = down;
                }
                seen.runCoins = run->coins;
                if (run->gState == GameController::GameState::GameOver) seen.finished = dm->gameWin;
            }
            if (run != nullptr && gc == nullptr && backFrom < 0) backFrom = frame;  // back in the menu
            if (backFrom >= 0 && frame - backFrom == kMenuFrames)
                if (StartCanvasController* menu = StartCanvasController::instance()) menu->CompleteHome();
            if (backFrom >= 0 && frame - backFrom >= kBackFrames) ::_exit(0);
            kx::Engine::Step(kFrame);
            const Seen now = Stored();
            seen.frame = frame;
            seen.level = now.level;
            seen.coins = now.coins;
            seen.levelCoins = now.levelCoins;
            if (::write(ack, &seen, sizeof seen) != static_cast<ssize_t>(sizeof seen)) ::_exit(4);
        }
        ::_exit(6);
    }

    // Forks a child and kills it once it has reported frame `killAfter` and a further `pause`
    // (never, when killAfter < 0). Every frame the child reported lands in `reports`.
    void Round(const kestrix::Replay& solution, long killAfter, std::chrono::microseconds pause,
               std::vector<Seen>& reports, bool& exited) {
        kx::Engine::Reset();
        SPrefs::Close();  // nothing of this process's connections may reach a child
        store.reset();
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            Child(solution, fds[1]);
        }
        ::close(fds[1]);
        Seen s;
        ssize_t n = 0;
        bool killed = false;
        while ((n = ::read(fds[0], &s, sizeof s)) == sizeof s || (n < 0 && errno == EINTR)) {
            if (n <= 0) continue;
            reports.push_back(s);
            if (!killed && killAfter >= 0 && s.frame >= killAfter) {
                std::this_thread::sleep_for(pause);
                ::kill(pid, SIGKILL);
                killed = true;
            }
        }
        ::close(fds[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        exited = WIFEXITED(status);
        if (exited) {
            ASSERT_EQ(WEXITSTATUS(status), 0) << "the child's flow failed";
        }
        ASSERT_TRUE(SPrefs::Open(home / "prefs.db")) << "the profile does not open after a kill";
        store = kx::ProtectedStore::Open(home / "protected.db", "profile-test-secret");
        ASSERT_TRUE(store);
    }
};

TEST_F(GameKill, ProgressAndCoinsSurviveKillsAnywhereInTheFlow) {
    const kestrix::Replay solution =
        kestrix::Replay::Load(std::filesystem::path(KESTRIX_ASSETS_DIR) / "replays" / "level_003.json");
    kestrix::GameContent::Shared();  // loaded once; every child inherits it
    DataManager* dm = Launch();
    ASSERT_NE(dm, nullptr);
    dm->SetFirstTutorCompleted(true);
    dm->SetShowTutor(false);
    dm->SetTermsAndPrivacyAccepted(true);
    dm->SetCurLevel(kLevel - 1);

    // The menu's and the run's pictures are painted once, here, so children only play.
    kestrix::RegisterScenes();
    kx::SceneManager::LoadScene("Start");
    Frames(2);
    kx::SceneManager::LoadScene("Game");
    Frames(2);

    // One whole flow first: how long it is and in which frames it writes the profile.
    std::vector<Seen> first;
    bool exited = false;
    const auto started = std::chrono::steady_clock::now();
    Round(solution, -1, {}, first, exited);
    ASSERT_TRUE(exited);
    ASSERT_FALSE(first.empty());
    ASSERT_TRUE(first.back().finished) << "the stored solution must finish the level through the menu too";
    ASSERT_EQ(first.back().level, kLevel) << "a finish moves the profile to the next level";
    ASSERT_GT(first.back().runCoins, 0);
    std::vector<long> writes;
    for (std::size_t i = 1; i < first.size(); ++i)
        if (!first[i].SameStore(first[i - 1])) writes.push_back(first[i].frame);
    ASSERT_FALSE(writes.empty());
    const long flowFrames = first.back().frame;
    const auto flowTime = std::chrono::steady_clock::now() - started;
    // A kill lands anywhere inside a frame: the pause after a report spans about one frame.
    const int frameMicros = static_cast<int>(std::chrono::duration_cast<std::chrono::microseconds>(flowTime).count() /
                                             std::max(1L, flowFrames));

    std::mt19937 rng(20261225u);
    int finishes = 0, killed = 0;
    for (int round = 1; round <= kRounds; ++round) {
        // Each round plays the same level from a profile as the player would have it.
        SPrefs::SetInt(DataManager::kCurLevel, kLevel - 1);
        const Seen before = Stored();
        long killAfter = 0;
        if (round % 2 == 0) {
            killAfter = std::uniform_int_distribution<long>(-1, flowFrames)(rng);
        } else {
            const long at = writes[std::uniform_int_distribution<std::size_t>(0, writes.size() - 1)(rng)];
            killAfter = std::max(0L, at - 1 - std::uniform_int_distribution<long>(0, 2)(rng));
        }
        if (killAfter < 0) killAfter = 0;
        const auto pause =
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, std::max(1, frameMicros))(rng));
        std::vector<Seen> reports;
        Round(solution, killAfter, pause, reports, exited);
        if (::testing::Test::HasFatalFailure()) return;
        killed += exited ? 0 : 1;
        const Seen last = reports.empty() ? Seen{} : reports.back();
        const Seen after = Stored();
        SCOPED_TRACE("round " + std::to_string(round) + ", killed after frame " + std::to_string(killAfter) +
                     ", last report frame " + std::to_string(last.frame));
        EXPECT_TRUE(after.level == before.level || after.level == before.level + 1) << "level " << after.level;
        if (!reports.empty()) {
            EXPECT_GE(after.level, last.level);
            EXPECT_GE(after.coins, last.coins) << "coins stored before the kill were lost";
            EXPECT_GE(after.wealth(), last.wealth()) << "coins earned before the last completed write were lost";
        }
        EXPECT_GE(after.coins, before.coins) << "coins dropped with no spend";
        EXPECT_LE(after.wealth(), before.wealth() + (reports.empty() ? 0 : last.runCoins))
            << "more coins than the run earned";
        if (after.level == before.level + 1) {
            EXPECT_GE(after.wealth(), before.wealth() + first.back().runCoins)
                << "the level moved on without its coins";
            ++finishes;
        }
        if (::testing::Test::HasFailure()) break;
    }
    for (const auto& entry : std::filesystem::directory_iterator(home))
        EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos)
            << "a kill made the profile look damaged: " << entry.path();
    EXPECT_GT(finishes, 0);
    EXPECT_GT(killed, kRounds / 2);
    RecordProperty("finishesKept", finishes);
}

}  // namespace

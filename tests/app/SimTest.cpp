// Headless runs as the tools drive them: the same inputs give the same final state, a windowed run
// recorded amid the menu's noise replays exactly from a fresh world, a replay made with other
// content or ending otherwise is refused with its reason, and the sim never writes the player's profile.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "app/cli/SimCommands.h"
#include "app/scenes/SceneRegistry.h"
#include "app/sim/Recorder.h"
#include "app/sim/Replay.h"
#include "app/sim/RunSim.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/services/config/Paths.h"
#include "game/GameController.h"
#include "profile/ProfileFixture.h"

namespace {

namespace fs = std::filesystem;
using kestrix::SimOutcome;
using kestrix::SimResult;
using kestrix::SimSetup;

// A few quick taps, then the fall.
const std::vector<long> kTaps = {0, 2, 50, 52, 95, 97, 140, 142};

// The seed is fixed, so runs made from this differ only in level, frame limit and taps.
SimSetup Level(int level, long frames) {
    SimSetup s;
    s.level = level;
    s.seed = 7;
    s.maxFrames = frames;
    return s;
}

// Maps each file's path to its bytes, so comparing two results reveals added, removed and changed
// files alike. Directories themselves are skipped.
std::map<std::string, std::string> FilesOf(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        files[e.path().string()] = bytes.str();
    }
    return files;
}

// Launches a profile before each test. A test that resets the engine afterwards takes a new
// pointer from Relaunch and no longer uses dm.
class SimTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        dm = Launch();
        ASSERT_NE(dm, nullptr);
    }
    DataManager* dm = nullptr;
};

}  // namespace

TEST_F(SimTest, TheSameTapsGiveTheSameStateAndAOneFrameShiftChangesIt) {
    std::string error;
    const SimResult a = kestrix::Play(Level(2, 600), kTaps, error);
    ASSERT_TRUE(error.empty()) << error;
    const SimResult b = kestrix::Play(Level(2, 600), kTaps, error);
    EXPECT_EQ(a.hash, b.hash);
    EXPECT_EQ(a.frames, b.frames);
    EXPECT_EQ(a.outcome, b.outcome);
    // Without a shot fired, equal hashes would say little about whether the taps were played.
    EXPECT_GT(a.shots, 0);
    std::vector<long> shifted = kTaps;
    // Entries alternate between press and release. This moves the second press from frame 50 to 51
    // and leaves its release at 52, so the list still rises.
    shifted[2] += 1;
    EXPECT_NE(kestrix::Play(Level(2, 600), shifted, error).hash, a.hash);
}

TEST_F(SimTest, ARecordedRunReplaysExactlyFromAFreshWorld) {
    // The windowed game: a menu that drew on the generator and left the step phase mid-way, then the
    // run with touches of every shape (a press and release inside one frame among them).
    kestrix::RegisterScenes();
    dm->SetShowTutor(false);
    // The profile counts levels from 0 and the replay from 1, so 4 here is expected as 5 in the
    // recording.
    dm->SetCurLevel(4);
    for (int i = 0; i < 13; ++i) kx::Random::value();
    kx::Engine::Step(1.0f / 45.0f);
    const fs::path file = dir / "run.json";
    // The recorder is made before the scene loads, so it is in place for the run's very first
    // step.
    kestrix::RunRecorder recorder(file, "test-content");
    kx::SceneManager::LoadScene("Game");
    for (long f = 0; f < 1500; ++f) {
        // Finger 0 is held for six frames out of every 47. Finger 1 taps within a single frame,
        // and at f = 50 both go down together, since 50 % 47 is 3 and 50 % 101 is 50.
        if (f % 47 == 3) kx::Input::Simulate::TouchDown(0, {100.0f, 700.0f});
        if (f % 47 == 9) kx::Input::Simulate::TouchUp(0);
        if (f % 101 == 50) {
            kx::Input::Simulate::TouchDown(1, {300.0f, 200.0f});
            kx::Input::Simulate::TouchUp(1);
        }
        // The two recorder calls must enclose every step: the first comes after the frame's
        // touches are set, the second once the step has run.
        recorder.BeforeStep();
        kx::Engine::Step(1.0f / 60.0f);
        recorder.AfterStep();
    }
    ASSERT_TRUE(recorder.Finish());
    const kestrix::Replay r = kestrix::Replay::Load(file);
    EXPECT_EQ(r.setup.level, 5);
    // The menu had already drawn from the generator, so the seed alone could not restore it. The
    // replay has to carry the generator's state.
    ASSERT_TRUE(r.setup.rng.has_value());
    std::string error;
    const SimResult again = kestrix::Play(r.setup, r.taps, error);
    ASSERT_TRUE(error.empty()) << error;
    EXPECT_EQ(again.outcome, r.outcome);
    EXPECT_EQ(again.frames, r.frames);
    EXPECT_EQ(again.hash, r.hash);
}

TEST_F(SimTest, ReplayRefusesOtherContentAndAnotherEnding) {
    std::string error;
    kestrix::Replay r;
    r.setup = Level(1, 240);
    r.taps = kTaps;
    // A real run supplies the outcome, frame count and hash, so the unchanged replay passes and
    // each altered one fails for its single change.
    const SimResult result = kestrix::Play(r.setup, r.taps, error);
    r.outcome = result.outcome;
    r.frames = result.frames;
    r.hash = result.hash;
    r.content = kestrix::ContentHash(kx::Paths::assetsDir());
    struct Case {
        const char* name;
        std::function<void(kestrix::Replay&)> change;
        int code;
        const char* reason;
    };
    const Case cases[] = {
        {"same", [](kestrix::Replay&) {}, 0, ""},
        {"content", [](kestrix::Replay& x) { x.content = "0123456789abcdef"; }, 1,
         "made with content 0123456789abcdef"},
        {"hash", [](kestrix::Replay& x) { x.hash ^= 1; }, 1, "final state"},
        {"outcome", [](kestrix::Replay& x) { x.outcome = SimOutcome::Finished; }, 1, "recorded finished"},
    };
    for (const Case& c : cases) {
        // Each case starts from a new copy, so the changes do not add up.
        kestrix::Replay x = r;
        c.change(x);
        const fs::path file = dir / (std::string(c.name) + ".json");
        ASSERT_TRUE(x.Save(file));
        std::ostringstream out, err;
        EXPECT_EQ(kestrix::RunSimCommand({"replay", file.c_str()}, out, err), c.code) << c.name << ": " << err.str();
        EXPECT_NE(err.str().find(c.reason), std::string::npos) << c.name << ": " << err.str();
    }
}

TEST(ReplayFile, ReadsWhatItWritesAndNamesWhatIsWrong) {
    kestrix::Replay r;
    r.content = "00000000000000aa";
    r.setup = Level(3, 99);
    // The last word is too big for a signed 32-bit integer, and the hash below uses all 64 bits,
    // so a narrower or signed conversion on the way through the text would show.
    r.setup.rng = std::array<std::uint32_t, 4>{1u, 2u, 3u, 4000000000u};
    r.taps = {0, 4, 9};
    r.outcome = SimOutcome::Fell;
    r.frames = 80;
    r.hash = 0xfedcba9876543210ull;
    const kestrix::Replay back = kestrix::Replay::FromJson(r.ToJson(), "r");
    EXPECT_EQ(back.ToJson(), r.ToJson());
    // Each text breaks one rule. Taps of 3 and 3 show that frames must rise strictly: equal ones
    // are refused too.
    const std::pair<const char*, const char*> bad[] = {
        {R"({"format":"other"})", "not a replay"},
        {R"({"format":"kestrix-replay","version":2})", "replay version 2"},
        {R"({"format":"kestrix-replay","version":1,"content":"x","level":1,"gun":1,"skin":1,"seed":1,"maxFrames":9,"taps":[3,3],"outcome":"fell","frames":1,"hash":"0000000000000000"})",
         "tap frames must rise"},
        {R"({"format":"kestrix-replay","version":1,"content":"x","level":1,"gun":1,"skin":1,"seed":1,"maxFrames":9,"taps":[],"outcome":"won","frames":1,"hash":"0000000000000000"})",
         "unknown outcome"},
    };
    for (const auto& [text, reason] : bad) {
        try {
            // Reaching the next line means the bad text was accepted, which counts as a failure.
            kestrix::Replay::FromJson(text, "r");
            ADD_FAILURE() << text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << e.what();
        }
    }
    // A number alone is a press released on the next frame, so 5 becomes 5 and 6, while a line
    // with two numbers gives press and release. The line starting with # is skipped.
    EXPECT_EQ(kestrix::ParseTapList("# taps\n5\n10 20\n"), (std::vector<long>{5, 6, 10, 20}));
    EXPECT_THROW(kestrix::ParseTapList("10\n5\n"), std::runtime_error);
}

TEST_F(SimTest, TheSimLeavesThePlayersProfileAlone) {
    dm->SetCurLevel(5);
    dm->SetCurCoins(77);
    // The engine is reset and the store closed before the snapshot, so the files no longer change
    // through this test's own hands.
    kx::Engine::Reset();
    SPrefs::Close();
    // The sim gets no data directory of its own here, so anything it saved to the current one
    // would land in the profile's folder and break the comparison.
    kx::Paths::SetDataDir(dir.path());
    const auto before = FilesOf(dir.path());
    // The tap list lies beside the profile's folder, not in it, so it cannot disturb the
    // comparison.
    const fs::path taps = dir.path().parent_path() / ("taps-" + dir.path().filename().string() + ".txt");
    std::ofstream(taps) << "0\n40\n";
    std::ostringstream out, err;
    EXPECT_EQ(kestrix::RunSimCommand({"sim", "--level", "2", "--taps", taps.c_str(), "--frames", "200"}, out, err), 0)
        << err.str();
    fs::remove(taps);
    EXPECT_NE(out.str().find("\"outcome\":"), std::string::npos) << out.str();
    EXPECT_EQ(FilesOf(dir.path()), before);
    // Reopening the store shows that the saved values can still be read, beyond the files being
    // equal byte for byte.
    ASSERT_TRUE(SPrefs::Open(dir / "prefs.db"));
    DataManager* again = Relaunch();
    EXPECT_EQ(again->curLevel(), 5);
    EXPECT_EQ(again->curCoins(), 77);
}

// Many bot runs in one process, as the soak benchmark plays a thousand: every run ends with an
// outcome and the same attempt played again ends in the same state, whatever ran before it; the
// stored solutions played among them finish, so the finish is soaked too. Under the sanitizers
// the leak check at exit covers every world built and torn down here.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/sim/Bot.h"
#include "app/sim/Replay.h"
#include "app/sim/RunSim.h"
#include "profile/ProfileFixture.h"

namespace {

constexpr int kRuns = 36;

class Soak : public ProfileTest {};

TEST_F(Soak, BotRunsInOneProcessEndAndRepeat) {
    ASSERT_NE(Launch(), nullptr);
    kestrix::SimSetup setup;
    setup.maxFrames = 300;
    std::uint64_t firstHash = 0;
    const kestrix::Replay solution =
        kestrix::Replay::Load(std::filesystem::path(KESTRIX_ASSETS_DIR) / "replays" / "level_002.json");
    for (int i = 0; i < kRuns; ++i) {
        setup.level = 1 + i % 12;
        if (i % 12 == 11) {
            const kestrix::BotRun run = kestrix::Bot::Attempt(solution.setup, 0, 0, solution.taps, solution.frames);
            EXPECT_EQ(run.result.outcome, kestrix::SimOutcome::Finished) << "run " << i;
            continue;
        }
        const kestrix::BotRun run = kestrix::Bot::Attempt(setup, i % 6, static_cast<std::uint32_t>(i));
        ASSERT_NE(run.result.outcome, kestrix::SimOutcome::Running) << "run " << i;
        EXPECT_GT(run.result.frames, 0) << "run " << i;
        if (i == 0) firstHash = run.result.hash;
    }
    setup.level = 1;
    EXPECT_EQ(kestrix::Bot::Attempt(setup, 0, 0).result.hash, firstHash) << "a run depends on the runs before it";
}

}  // namespace

// The content check sweeps every moving part over its whole motion and sizes the pools against the
// worst rooms a band can stand at once; each fixture room breaks one rule, ok_1_05 none.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "level/ContentCheck.h"

namespace {

ContentCheck::Options WithReach() {
    ContentCheck::Options o;
    ContentCheck::Options::Reach& r = o.reach;
    r.balkWidth = 3.0f;
    r.beamThickness = 0.5f;
    r.moverLength[0] = 3.0f, r.moverLength[1] = 2.5f, r.moverLength[2] = 2.0f;
    r.barLength[0] = 3.0f, r.barLength[1] = 5.0f, r.barLength[2] = 7.0f;
    r.flipperWidth = 2.5f;
    r.flipperThickness = 0.3f;
    return o;
}

bool AboutMotionOrPools(const std::string& problem) {
    return problem.find("sweeps through") != std::string::npos || problem.find("floor above") != std::string::npos ||
           problem.find("pooled") != std::string::npos;
}

}  // namespace

TEST(ContentCheck, MovingPartsMissBalksAndTheFloorAboveAndPoolsCoverTheWorstRooms) {
    const auto dir = std::filesystem::path(KESTRIX_FIXTURES_DIR) / "level" / "moving_bad";
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"mv_1_01.json", "the mover at (0, 5) reaches y 8.75, into the floor above"},
        {"mv_1_01.json", "the mover at (0, 5) sweeps through the balk at (0, 2)"},
        {"rt_1_02.json", "the rotator at (0, 4) sweeps through the balk at (-2, 2)"},
        {"sections.json", "together need 4 rotator2_2, more than the 3 pooled"},
    };
    std::vector<std::string> seen;
    const ContentCheck check = ContentCheck::Run(dir, WithReach());
    for (const ContentCheck::Fault& f : check.faults())
        if (AboutMotionOrPools(f.problem)) seen.push_back(f.file + ": " + f.problem);
    EXPECT_EQ(seen.size(), expected.size()) << ::testing::PrintToString(seen);
    for (const auto& [file, problem] : expected) {
        int hits = 0;
        for (const std::string& s : seen)
            hits += s.find(file) != std::string::npos && s.find(problem) != std::string::npos;
        EXPECT_EQ(hits, 1) << file << ": " << problem;
    }
    for (const std::string& s : seen) EXPECT_EQ(s.find("ok_1_05"), std::string::npos) << s;

    // Without the sizes nothing is swept; the pools are still counted.
    int swept = 0;
    const ContentCheck bare = ContentCheck::Run(dir);
    for (const ContentCheck::Fault& f : bare.faults()) swept += f.problem.find("sweeps through") != std::string::npos;
    EXPECT_EQ(swept, 0);
}

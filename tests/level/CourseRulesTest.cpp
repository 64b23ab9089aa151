// The course rules: a level's band (with the replacement of levels past the last band), the band
// check, a floor's group and the floor rolls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Logger.h"
#include "engine/core/Random.h"
#include "level/Sections.h"

namespace {

// Bands are built in memory and put through the rules by which a level picks its band, a course
// checks its bands and a floor picks its group. Where a rule draws random numbers, a second
// generator with the same seed supplies the expected values, so the number and order of draws
// matter as well as the result. Log lines are part of what is checked, so each LogCapture is
// created before the call it watches.
SectionSettings Band(int from, int to, int floors, std::vector<int> groups = {1}, std::vector<int> percents = {100}) {
    SectionSettings b;
    b.name = "band " + std::to_string(from);
    b.from = from;
    b.to = to;
    b.bulletRow = 1;
    b.levelHeight = floors;
    b.sectionsArray = std::move(groups);
    b.percentsArray = std::move(percents);
    return b;
}

// The groups stay empty because the rules tested here need just their count: with 3 groups, an
// entry of 4 in a band is out of range.
Sections WithBands(std::vector<SectionSettings> bands, int groups = 3) {
    Sections s;
    s.sectionSettings = std::move(bands);
    s.AllSections.resize(static_cast<std::size_t>(groups));
    return s;
}

TEST(BandChoice, ReplacementTableByQuarters) {
    // Each boundary belongs to the quarter above it, so 0.25 gives 41 and 0.75 gives 81. A draw of
    // exactly 1 stays in the last quarter and does not run on to 101.
    struct Case {
        float u;
        int level;
    } cases[] = {{0.0f, 21},    {0.2499f, 21}, {0.25f, 41},   {0.5f, 61},
                 {0.7499f, 61}, {0.75f, 81},   {0.9999f, 81}, {1.0f, 81}};
    for (const Case& k : cases) EXPECT_EQ(Sections::ReplacementLevel(k.u), k.level) << "u " << k.u;
}

TEST(BandChoice, CoveredLevelsTakeTheirBandWithoutADraw) {
    const Sections s = WithBands({Band(1, 5, 12), Band(6, 20, 20)});
    // levelIndex counts from 0 and levels from 1: index 4 is level 5, the end of the first band,
    // and index 5 is level 6, the start of the second. The log line holds floors, band index and
    // level.
    struct Case {
        int levelIndex, band, floors;
        const char* line;
    } cases[] = {{0, 0, 12, "12 - 0 - 1"},
                 {2, 0, 12, "12 - 0 - 3"},
                 {4, 0, 12, "12 - 0 - 5"},
                 {5, 1, 20, "20 - 1 - 6"},
                 {19, 1, 20, "20 - 1 - 20"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.line);
        kx::Rng rng(99);
        kx::LogCapture log;
        const Sections::BandChoice c = s.ChooseBand(k.levelIndex, rng);
        EXPECT_EQ(c.level, k.levelIndex + 1);
        EXPECT_EQ(c.bandIndex, k.band);
        EXPECT_EQ(c.floors, k.floors);
        EXPECT_EQ(log.Texts(), std::vector<std::string>{k.line});
        // Any draw inside ChooseBand would have moved rng along its sequence, and its next number
        // would differ from that of a new generator with seed 99.
        EXPECT_EQ(rng.NextUInt(), kx::Rng(99).NextUInt()) << "the generator was drawn from";
    }
}

TEST(BandChoice, LevelsPastTheLastBandReplayAnEarlierBandReproducibly) {
    // Level 21 is past bands 1-5 and 6-20: it becomes 21, 41, 61 or 81 and takes the last band.
    const Sections two = WithBands({Band(1, 5, 12), Band(6, 20, 20)});
    // With four bands the replacement decides the band.
    const Sections four = WithBands({Band(1, 20, 10), Band(21, 40, 12), Band(41, 60, 15), Band(61, 100, 20)});
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        // The first value of the seed decides the replacement, so ChooseBand has to use its first
        // draw for it.
        const int expected = Sections::ReplacementLevel(kx::Rng(seed).value());
        kx::LogCapture log;
        kx::Rng rng(seed);
        const Sections::BandChoice c = two.ChooseBand(20, rng);
        // The level reported is the replacement even though neither band covers it; just the band
        // falls back to the last one.
        EXPECT_EQ(c.level, expected);
        EXPECT_EQ(c.bandIndex, 1);
        EXPECT_EQ(log.Texts(), std::vector<std::string>{"20 - 1 - " + std::to_string(expected)});

        kx::Rng again(seed);
        // Index 100 is level 101, the first past the fourth band.
        const Sections::BandChoice d = four.ChooseBand(100, again);
        EXPECT_EQ(d.level, expected);
        // Level 21 lies in band 1 and level 41 in band 2, while 61 and 81 share band 3, which
        // covers 61 to 100.
        EXPECT_EQ(d.bandIndex, expected == 21 ? 1 : expected == 41 ? 2 : 3);
    }
}

TEST(BandChoice, ASingleBandTakesEveryLevelAndUncoveredLevelsAreReported) {
    const Sections one = WithBands({Band(1, 10, 9)});
    kx::LogCapture log;
    for (const int index : {0, 9, 49, 999}) EXPECT_EQ(one.ChooseBand(index).bandIndex, 0);

    // The choices above may have logged lines; they are dropped so that the search below sees this
    // case alone.
    log.Clear();
    // Replacement is for levels past the end. Level 1 comes before the band 3 to 10, so it gets -1
    // and a log line.
    const Sections gap = WithBands({Band(3, 10, 9)});
    EXPECT_EQ(gap.ChooseBand(0).bandIndex, -1);
    EXPECT_TRUE(log.Contains("No level band covers level 1"));
    EXPECT_EQ(WithBands({}).ChooseBand(0).bandIndex, -1);
}

TEST(BandCheck, OneTroubleLinePerFault) {
    // A difference in length counts once per band and each group out of range counts once more:
    // groups 4, 2, 5 with two percents give 1 + 2 = 3. The return value equals the number of lines
    // logged.
    struct Case {
        const char* what;
        std::vector<SectionSettings> bands;
        int lines;
    } cases[] = {
        {"arrays of one length, groups 1..3", {Band(1, 5, 9, {1, 2, 3}, {30, 60, 100})}, 0},
        {"arrays of different lengths", {Band(1, 5, 9, {1, 2}, {100})}, 1},
        {"one group beyond the three", {Band(1, 5, 9, {1, 4}, {50, 100})}, 1},
        {"two groups beyond, and lengths differ", {Band(1, 5, 9, {4, 2, 5}, {50, 100})}, 3},
        {"faults in two bands", {Band(1, 5, 9, {1}, {}), Band(6, 9, 9, {9}, {100})}, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        kx::LogCapture log;
        EXPECT_EQ(WithBands(k.bands, 3).CheckBands(), k.lines);
        EXPECT_EQ(log.Texts(),
                  std::vector<std::string>(static_cast<std::size_t>(k.lines), "*** Section count trouble ***"));
    }
}

TEST(GroupChoice, FirstThresholdAtOrAboveTheRoll) {
    // For roll 70 the limits 40 and 100 pick position 1, where the band has no group, so the
    // result is empty and does not fall back to group 1. Roll 91 is above both 40 and 90 and finds
    // no position.
    struct Case {
        SectionSettings band;
        int roll;
        std::optional<int> group;
    } cases[] = {
        {Band(1, 1, 9, {1, 2}, {60, 100}), 0, 1},
        {Band(1, 1, 9, {1, 2}, {60, 100}), 60, 1},
        {Band(1, 1, 9, {1, 2}, {60, 100}), 61, 2},
        {Band(1, 1, 9, {1, 2}, {60, 100}), 100, 2},
        {Band(1, 1, 9, {3}, {100}), 0, 3},
        {Band(1, 1, 9, {3}, {100}), 100, 3},
        {Band(1, 1, 9, {1, 2}, {40, 90}), 91, std::nullopt},  // thresholds end below 100
        {Band(1, 1, 9, {1}, {40, 100}), 70, std::nullopt},    // no group entry at that position
        {Band(1, 1, 9, {4, 5, 6}, {20, 20, 100}), 20, 4},     // equal thresholds: the first wins
    };
    for (const Case& k : cases) EXPECT_EQ(k.band.ChooseGroup(k.roll), k.group) << "roll " << k.roll;
}

TEST(FloorRolls, OnePerFloorFromTheGeneratorAndLogged) {
    kx::Rng reference(5);
    std::vector<int> expected;
    std::string line = "section - ";
    for (int i = 0; i < 6; ++i) {
        // The cast cuts off the fraction, so a draw of 0.639 becomes 63.
        expected.push_back(static_cast<int>(100.0f * reference.value()));
        line += std::to_string(expected.back()) + ",";
    }
    kx::LogCapture log;
    kx::Rng rng(5);
    EXPECT_EQ(Sections::DrawFloorRolls(6, rng), expected);
    EXPECT_EQ(log.Texts(), std::vector<std::string>{line});
    for (const int roll : expected) {
        EXPECT_GE(roll, 0);
        // 100 is allowed because a draw of exactly 1 would give it.
        EXPECT_LE(roll, 100);
    }
}

}  // namespace

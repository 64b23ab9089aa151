// The report writer on hand-made results: every level in table and chart, the right rates and
// medians, and no made-up medians for a level nobody finished.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli/SimCommands.h"
#include "app/sim/PlayReport.h"

namespace kestrix {
namespace {

SimResult Attempt(SimOutcome o, double seconds, int shots, int coins) {
    SimResult r;
    r.outcome = o;
    r.seconds = seconds;
    r.shots = shots;
    r.coins = coins;
    return r;
}

std::vector<LevelReport> HandMade() {
    using enum SimOutcome;
    return {
        // Odd count of finishes; a fall's figures must not count.
        SummarizeLevel(1, {Attempt(Finished, 40, 30, 10), Attempt(Fell, 500, 900, 900), Attempt(Finished, 20, 10, 5),
                           Attempt(Finished, 60, 50, 7)}),
        // Even count: the mean of the middle two.
        SummarizeLevel(2, {Attempt(Finished, 30, 20, 4), Attempt(Timeout, 120, 80, 1), Attempt(Finished, 50, 40, 8),
                           Attempt(Fell, 9, 9, 9)}),
        // Nobody finished.
        SummarizeLevel(3, {Attempt(Fell, 10, 5, 2), Attempt(Timeout, 120, 60, 3)}),
    };
}

TEST(PlayReport, SummarizesOnlyFinishedAttempts) {
    const std::vector<LevelReport> t = HandMade();
    EXPECT_EQ(t[0].finished, 3);
    EXPECT_EQ(t[0].attempts, 4);
    EXPECT_DOUBLE_EQ(t[0].successRate(), 0.75);
    EXPECT_DOUBLE_EQ(t[0].medianSeconds, 40);
    EXPECT_DOUBLE_EQ(t[0].medianShots, 30);
    EXPECT_DOUBLE_EQ(t[0].medianCoins, 7);
    EXPECT_DOUBLE_EQ(t[1].medianSeconds, 40);
    EXPECT_DOUBLE_EQ(t[1].medianShots, 30);
    EXPECT_DOUBLE_EQ(t[1].medianCoins, 6);
    EXPECT_EQ(t[2].finished, 0);
    EXPECT_DOUBLE_EQ(t[2].successRate(), 0.0);
}

TEST(PlayReport, TableHasOneRowPerLevelAndEmptyMediansWhenNoneFinished) {
    std::istringstream csv(ReportCsv(HandMade()));
    std::vector<std::string> rows;
    for (std::string line; std::getline(csv, line);) rows.push_back(line);
    const std::vector<std::string> want = {
        "level,attempts,finished,success_rate,median_seconds,median_shots,median_coins",
        "1,4,3,0.750,40.00,30.0,7.0",
        "2,4,2,0.500,40.00,30.0,6.0",
        "3,2,0,0.000,,,",
    };
    EXPECT_EQ(rows, want);
}

TEST(PlayReport, ChartMarksEveryLevelAndBreaksTheTimeLineWhereNoneFinished) {
    std::vector<LevelReport> t = HandMade();
    t.push_back(SummarizeLevel(4, {Attempt(SimOutcome::Finished, 70, 50, 9)}));
    const std::string svg = ReportSvg(t, "fixture <A&B>");
    EXPECT_EQ(svg.rfind("<svg ", 0), 0u);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);
    EXPECT_NE(svg.find("fixture &lt;A&amp;B&gt;"), std::string::npos);
    for (const char* tip :
         {"<title>level 1: 3/4 finished, 40.0 s</title>", "<title>level 2: 2/4 finished, 40.0 s</title>",
          "<title>level 3: 0/2 finished</title>", "<title>level 4: 1/1 finished, 70.0 s</title>"})
        EXPECT_NE(svg.find(tip), std::string::npos) << tip;
    // One success line, and the time line in two pieces around level 3.
    auto count = [&](const std::string& what) {
        int n = 0;
        for (std::size_t at = svg.find(what); at != std::string::npos; at = svg.find(what, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("stroke=\"#1f5fbf\" stroke-width"), 1);
    EXPECT_EQ(count("stroke=\"#c05a00\" stroke-width"), 2);
    EXPECT_EQ(count("<circle "), 4);
}

// Through the command: worker processes each play their share, and every level comes back with all
// its attempts, in order, into the table and the chart next to it.
TEST(PlayReport, CommandGathersEveryLevelFromItsWorkers) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("kestrix-report-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string table = (dir / "r.csv").string();
    std::ostringstream out, err;
    ASSERT_EQ(RunSimCommand({"bot", "--report", table, "--levels", "1-3", "--attempts", "2", "--tries", "1", "--jobs",
                             "2", "--frames", "300"},
                            out, err),
              0)
        << err.str();
    std::ifstream csv(table);
    std::vector<std::string> levels;
    for (std::string line; std::getline(csv, line);)
        levels.push_back(line.substr(0, line.find(',', line.find(',') + 1)));
    EXPECT_EQ(levels, (std::vector<std::string>{"level,attempts", "1,2", "2,2", "3,2"}));
    std::ifstream svg(dir / "r.svg");
    std::ostringstream chart;
    chart << svg.rdbuf();
    for (const char* tip : {"<title>level 1: ", "<title>level 2: ", "<title>level 3: "})
        EXPECT_NE(chart.str().find(tip), std::string::npos) << tip;
    fs::remove_all(dir);
}

}  // namespace
}  // namespace kestrix

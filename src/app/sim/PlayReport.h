#pragma once
// The playability report: per level, how often the bot finished it over independent attempts and
// the medians (game seconds, shots, coins) of the attempts that finished; written as a CSV table
// and as a plain SVG chart of success rate and median time against level.
// Traps: medians are over finished attempts only, and absent (empty CSV cells, a gap in the time
// line) when none finished. With an even count the median is the mean of the middle two.
#include <string>
#include <vector>

#include "app/sim/RunSim.h"

namespace kestrix {

struct LevelReport {
    int level = 0;
    int attempts = 0;
    int finished = 0;
    double medianSeconds = 0;  // game seconds; only when finished > 0
    double medianShots = 0;
    double medianCoins = 0;
    double successRate() const { return attempts > 0 ? static_cast<double>(finished) / attempts : 0.0; }
};

double Median(std::vector<double> values);  // 0 for none
LevelReport SummarizeLevel(int level, const std::vector<SimResult>& attempts);

// level,attempts,finished,success_rate,median_seconds,median_shots,median_coins
std::string ReportCsv(const std::vector<LevelReport>& levels);
// Success rate (left axis, %) and median time (right axis, s) against level; each point carries a
// <title> such as "level 7: 3/5 finished, 42.5 s".
std::string ReportSvg(const std::vector<LevelReport>& levels, const std::string& title);

}  // namespace kestrix

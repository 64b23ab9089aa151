#pragma once
// kestrix leaderboard [--data-dir D]: prints the scores the local game services keep
// (<data dir>/leaderboard.db), one leaderboard after another, best first:
//   kestrix.leaderboard.high_level
//     1  alice  42
// A data directory without a score file prints "no scores" and creates nothing.
#include <iosfwd>
#include <string_view>
#include <vector>

namespace kestrix {

// True when `word`, the first argument, names this tool.
bool IsLeaderboardCommand(std::string_view word);
// `args` start with the tool's word. Returns the exit code (2 for bad arguments).
int RunLeaderboardCommand(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err);

}  // namespace kestrix

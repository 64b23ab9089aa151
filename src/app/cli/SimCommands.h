#pragma once
// The headless run tools of the kestrix binary:
//   kestrix sim --level N [--gun G --skin S] (--taps FILE | --bot) [--frames MAX] [--seed X] [--data-dir D]
//   kestrix replay FILE... [--data-dir D]
//   kestrix bot --levels A-B [--gun G] [--attempts K] [--write-replays DIR] [--frames MAX]
//   kestrix bot --report OUT --levels A-B [--gun G] [--attempts K] [--tries T] [--jobs J]
// Each prints one JSON line per run on standard output (game log lines, warnings and worse, go to
// standard error). Without --data-dir the player's profile is never touched: the run plays on a
// throw-away profile. Exit codes: 0 done (replay: every outcome and hash matched; bot: every level
// finished), 1 a mismatch or an unfinished level (with a one-line reason), 2 bad input.
//
// bot --report: --attempts is the number of independent searches per level (default 5), each of
// at most T runs (default 120). OUT gets the CSV table (also printed), OUT with .csv swapped for
// (or .svg added) the chart. Exit 0 once both are written, whatever the rates.
#include <iosfwd>
#include <string_view>
#include <vector>

namespace kestrix {

bool IsSimCommand(std::string_view word);
int RunSimCommand(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err);

}  // namespace kestrix

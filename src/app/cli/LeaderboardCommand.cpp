/*
 * Prints the rows of leaderboard.db as ranked lists, one per leaderboard. The arguments choose the
 * data folder, the file is checked for, and only then is the score service built on it to read the
 * rows.
 */
#include "app/cli/LeaderboardCommand.h"

#include <filesystem>
#include <ostream>
#include <string>

#include "engine/services/config/Paths.h"
#include "engine/services/gameservices/LocalGameServices.h"

namespace kestrix {
namespace {

constexpr const char* kUsage = "usage: kestrix leaderboard [--data-dir D]";

}  // namespace

bool IsLeaderboardCommand(std::string_view word) { return word == "leaderboard"; }

int RunLeaderboardCommand(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err) {
    std::filesystem::path dataDir;
    for (std::size_t i = 1; i < args.size(); ++i) {
        // A --data-dir with no value or an empty one fails this test and ends in the usage fault
        // below.
        if (args[i] == "--data-dir" && i + 1 < args.size() && !args[i + 1].empty()) {
            dataDir = std::filesystem::path(args[++i]);
        } else if (args[i] == "--help" || args[i] == "-h") {
            out << kUsage << "\n";
            return 0;
        } else {
            err << kUsage << "\n";
            return 2;
        }
    }
    if (dataDir.empty()) dataDir = kx::Paths::dataDir();
    const std::filesystem::path file = dataDir / "leaderboard.db";
    std::error_code ec;
    // Checked before the service is built, so a missing file ends here. With the error_code
    // overload a path that cannot be examined also counts as missing and does not throw.
    if (!std::filesystem::is_regular_file(file, ec)) {
        out << "no scores (" << file.string() << " does not exist)\n";
        return 0;
    }
    kx::LocalGameServices services(file, "-");
    const std::vector<kx::LeaderboardScore> scores = services.AllScores();
    if (scores.empty()) {
        out << "no scores\n";
        return 0;
    }
    std::string board;
    int rank = 0;
    for (const kx::LeaderboardScore& s : scores) {
        // Rank 0 forces a heading for the first row, even if its id equals the empty start value
        // of board. Ids a, a, b print ranks 1, 2, 1; this needs rows of one board to be adjacent.
        if (rank == 0 || s.leaderboardId != board) {
            board = s.leaderboardId;
            rank = 0;
            out << board << "\n";
        }
        out << "  " << ++rank << "  " << s.player << "  " << s.score << "\n";
    }
    return 0;
}

}  // namespace kestrix

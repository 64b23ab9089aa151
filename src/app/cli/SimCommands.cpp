/*
 * Plays levels without a player: one run from taps or the bot, recorded replays checked against
 * their results, or the bot over a range of levels. The arguments are parsed into one Args, from
 * which SetupOf builds the setup of a run. Each command then creates a ToolWorld, which redirects
 * the process-wide folders, log sink and services and must exist while anything is played. The
 * report forks worker processes, each with a ToolWorld of its own, and collects their result lines
 * through pipes.
 */
#include "app/cli/SimCommands.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "app/Startup.h"
#include "app/sim/Bot.h"
#include "app/sim/PlayReport.h"
#include "app/sim/Replay.h"
#include "app/sim/RunSim.h"
#include "audio/synth/SoundBank.h"
#include "engine/core/Engine.h"
#include "engine/core/Logger.h"
#include "engine/services/config/Paths.h"
#include "level/ContentError.h"
#include "profile/DataManager.h"
#include "profile/SPrefs.h"

namespace kestrix {
namespace {

// Play time before a run is called a timeout, unless --frames says otherwise. The bot gives up
// sooner: a level it cannot climb in two minutes is not one it will finish.
constexpr long kSimMinutes = 5;
constexpr long kBotMinutes = 2;

// One set of options serves sim, replay and bot; an option the chosen command does not use is
// accepted and ignored. Level 0 means none was given, which the commands that need a level refuse.
// Once parsed, levelTo is not below level.
struct Args {
    int level = 0;
    int levelTo = 0;
    int gun = 1;
    int skin = 1;
    std::string taps;
    bool bot = false;
    long frames = 0;  // 0: 5 minutes of play (sim), 2 minutes (bot)
    std::uint32_t seed = 1;
    int attempts = 24;
    // Tells an explicit --attempts 24 from the default 24, since a report uses another default.
    bool attemptsGiven = false;
    int tries = 120;  // --report: runs each attempt's search may play
    int jobs = 8;     // --report: worker processes
    std::string report;
    std::string dataDir;
    std::string writeReplays;
    std::vector<std::string> files;
};

// The whole text must be a number: "12x" stops at the x and fails, and "abc" stops at its start.
// On failure out keeps its old value.
bool Number(std::string_view text, long& out, long min) {
    if (text.empty()) return false;
    // strtol needs a terminating zero, which a string_view does not promise.
    const std::string s(text);
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (*end != '\0' || v < min) return false;
    out = v;
    return true;
}

// Memory where the system has it: every profile write is flushed to disk, and a throw-away
// profile on a disk made a replay wait on some sixty flushes, longer than it took to play.
std::filesystem::path ThrowAwayRoot() {
    std::error_code ec;
    const std::filesystem::path shm = "/dev/shm";
    // The folder must also be writable; otherwise the system's temporary folder is used.
    if (std::filesystem::is_directory(shm, ec) && ::access(shm.c_str(), W_OK) == 0) return shm;
    return std::filesystem::temp_directory_path();
}

// A throw-away profile and config folder for the tools; the player's own data dir only on request.
class ToolWorld {
public:
    // The present folders are saved in the initialisers, before the body changes them, so the
    // destructor can put them back.
    explicit ToolWorld(const std::string& dataDir)
        : dataDir_(kx::Paths::dataDir()), configDir_(kx::Paths::configDir()) {
        SPrefs::Close();             // a store opened before opens again in the folder chosen here
        SoundBank::SilenceShared();  // nobody listens to a tool's runs: no sound is synthesised
        DataManager::SetServices({});
        // The process id keeps tools that run at the same time, and the report's forked workers,
        // in separate folders. A folder left by an earlier process with the same id is cleared
        // first.
        temp_ = ThrowAwayRoot() / ("kestrix-sim-" + std::to_string(::getpid()));
        std::filesystem::remove_all(temp_);
        std::filesystem::create_directories(temp_ / "config");
        // The built-in tuning, and no time server asked: a run must not wait on the network.
        std::ofstream(temp_ / "config" / "remote.json") << "{\"tm.UseServerTime\": 0}\n";
        // A given folder replaces only the profile; the config folder stays a throw-away one.
        kx::Paths::SetDataDir(dataDir.empty() ? temp_ / "data" : std::filesystem::path(dataDir));
        kx::Paths::SetConfigDir(temp_ / "config");  // no remote tuning: the built-in numbers
        // Captures nothing, so it depends on no stream's lifetime. Warnings and errors go to
        // stderr, not to the err stream of the command.
        previous_ = kx::Logger::SetSink([](kx::LogLevel level, std::string_view line) {
            if (level != kx::LogLevel::Info) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
        });
        // Comes last, so that the services start with the folders and the log sink already in
        // place.
        StartServices({});
    }
    ~ToolWorld() {
        // The engine and the store are shut while the tool's folders still apply; after the paths
        // are back, a late write could land in the player's own folder.
        kx::Engine::Reset();
        SPrefs::Close();
        kx::Paths::SetDataDir(dataDir_);
        kx::Paths::SetConfigDir(configDir_);
        kx::Logger::SetSink(previous_);
        std::error_code ec;
        // Removes only the temporary tree, not a data folder the user gave. The error_code form is
        // used because an exception leaving a destructor would end the program.
        std::filesystem::remove_all(temp_, ec);
    }

private:
    std::filesystem::path dataDir_, configDir_;
    std::filesystem::path temp_;
    kx::Logger::Sink previous_;
};

int Parse(const std::vector<std::string_view>& args, Args& a, std::ostream& err) {
    // Starts at 1 because args[0] is the command word, used in the messages. When an option is
    // repeated, the last one counts.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string_view w = args[i];
        const bool hasValue = i + 1 < args.size();
        long v = 0;
        // Advances i past the value it reads and leaves the number in v. The test of hasValue
        // comes first, so args is not indexed past its end.
        auto number = [&](long min, const char* what) {
            if (!hasValue || !Number(args[++i], v, min)) {
                err << "kestrix " << args[0] << ": " << w << " needs " << what << "\n";
                return false;
            }
            return true;
        };
        if (w == "--level") {
            if (!number(1, "a level number from 1")) return 2;
            // Sets both ends, so --level 4 also works for the bot, as the range 4 to 4.
            a.level = a.levelTo = static_cast<int>(v);
        } else if (w == "--levels" && hasValue) {
            const std::string_view r = args[++i];
            const std::size_t dash = r.find('-');
            long from = 0, to = 0;
            // "3-7" gives 3 to 7 and "5" gives 5 to 5, since without a dash substr takes the whole
            // word. "7-3" is refused because the second number has the first as its minimum, and
            // "-5" because its first part is empty.
            if (!Number(r.substr(0, dash), from, 1) ||
                (dash != std::string_view::npos && !Number(r.substr(dash + 1), to, from))) {
                err << "kestrix " << args[0] << ": --levels needs A-B (from 1)\n";
                return 2;
            }
            a.level = static_cast<int>(from);
            a.levelTo = static_cast<int>(dash == std::string_view::npos ? from : to);
        } else if (w == "--gun") {
            if (!number(1, "a gun number from 1")) return 2;
            a.gun = static_cast<int>(v);
        } else if (w == "--skin") {
            if (!number(1, "a skin number from 1")) return 2;
            a.skin = static_cast<int>(v);
        } else if (w == "--frames") {
            if (!number(1, "a number of frames")) return 2;
            a.frames = v;
        } else if (w == "--seed") {
            if (!number(0, "a whole number")) return 2;
            a.seed = static_cast<std::uint32_t>(v);
        } else if (w == "--attempts") {
            if (!number(1, "a number of attempts")) return 2;
            a.attempts = static_cast<int>(v);
            a.attemptsGiven = true;
        } else if (w == "--tries") {
            if (!number(1, "a number of tries")) return 2;
            a.tries = static_cast<int>(v);
        } else if (w == "--jobs") {
            if (!number(1, "a number of jobs")) return 2;
            a.jobs = static_cast<int>(v);
        } else if (w == "--report" && hasValue) {
            a.report = std::string(args[++i]);
        } else if (w == "--taps" && hasValue) {
            a.taps = std::string(args[++i]);
        } else if (w == "--bot") {
            a.bot = true;
        } else if (w == "--data-dir" && hasValue) {
            a.dataDir = std::string(args[++i]);
        } else if (w == "--write-replays" && hasValue) {
            a.writeReplays = std::string(args[++i]);
        } else if (!w.starts_with("--")) {
            // Only two dashes mark an option, so a word such as -x is taken as a file name.
            a.files.emplace_back(w);
        } else {
            // An option that needs a text value but stands last also ends here, because its branch
            // tests hasValue.
            err << "kestrix " << args[0] << ": unknown option '" << w << "'\n";
            return 2;
        }
    }
    return 0;
}

std::string ReadText(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file + ": cannot be read");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

SimSetup SetupOf(const Args& a, int level, long minutes) {
    SimSetup s;
    s.level = level;
    s.gun = a.gun;
    s.skin = a.skin;
    s.seed = a.seed;
    // Turns minutes into frames at 60 per second: 5 minutes are 18000 frames and 2 minutes 7200.
    // An explicit --frames wins over both.
    s.maxFrames = a.frames > 0 ? a.frames : 60L * 60 * minutes;
    return s;
}

int Sim(const Args& a, std::ostream& out, std::ostream& err) {
    // The comparison is true when both --taps and --bot are given and when neither is, so exactly
    // one of them passes.
    if (a.level < 1 || a.bot == !a.taps.empty()) {
        err << "kestrix sim: needs --level N and one of --taps FILE or --bot\n";
        return 2;
    }
    SimSetup setup = SetupOf(a, a.level, a.bot ? kBotMinutes : kSimMinutes);
    std::vector<long> taps;
    if (!a.taps.empty()) {
        try {
            const std::string text = ReadText(a.taps);
            // A brace marks a replay file, anything else a plain tap list. Only the taps are taken
            // from a replay; level, gun, skin and seed still come from the command line.
            if (text.find('{') != std::string::npos) {
                const Replay r = Replay::FromJson(text, a.taps);
                taps = r.taps;
            } else {
                taps = ParseTapList(text);
            }
        } catch (const std::exception& e) {
            err << "kestrix sim: " << e.what() << "\n";
            return 2;
        }
    }
    // Built after the taps are read, so a bad tap file costs no set-up. It must stay alive until
    // the run is over.
    ToolWorld world(a.dataDir);
    std::string error;
    SimResult result;
    try {
        if (a.bot) {
            int tried = 0;
            result = Bot::Solve(setup, a.attempts, tried).result;
        } else {
            result = Play(setup, taps, error);
        }
    } catch (const ContentError& e) {
        // Content faults join the errors Play reports through its argument, so both leave by the
        // exit below.
        error = e.what();
    }
    if (!error.empty()) {
        err << "kestrix sim: " << error << "\n";
        return 2;
    }
    // The outcome is told in the JSON only; a run that times out still exits 0.
    out << ResultJson(result) << "\n";
    return 0;
}

int ReplayFiles(const Args& a, std::ostream& out, std::ostream& err) {
    if (a.files.empty()) {
        err << "kestrix replay: needs a replay FILE\n";
        return 2;
    }
    ToolWorld world(a.dataDir);
    const std::string content = ContentHash(kx::Paths::assetsDir());
    int code = 0;
    for (const std::string& file : a.files) {
        Replay r;
        try {
            r = Replay::Load(file);
        } catch (const std::exception& e) {
            err << "kestrix replay: " << e.what() << "\n";
            // The worst code is kept and the remaining files are still played: a 1 from a later
            // file does not hide this 2.
            code = std::max(code, 2);
            continue;
        }
        // Other content can change how a run goes, so a comparison would say nothing about the
        // replay; it is not played at all.
        if (r.content != content) {
            err << "kestrix replay: " << file << ": made with content " << r.content << ", this content is " << content
                << "\n";
            code = std::max(code, 1);
            continue;
        }
        std::string error;
        const SimResult result = Play(r.setup, r.taps, error);
        if (!error.empty()) {
            err << "kestrix replay: " << file << ": " << error << "\n";
            code = std::max(code, 2);
            continue;
        }
        out << ResultJson(result) << "\n";
        // The outcome is compared first, and the final state only when the outcomes agree. The
        // frame counts are printed to help, not compared.
        if (result.outcome != r.outcome) {
            err << "kestrix replay: " << file << ": ended " << OutcomeName(result.outcome) << " at frame "
                << result.frames << ", recorded " << OutcomeName(r.outcome) << " at frame " << r.frames << "\n";
            code = std::max(code, 1);
        } else if (result.hash != r.hash) {
            err << "kestrix replay: " << file << ": final state " << HashText(result.hash) << ", recorded "
                << HashText(r.hash) << "\n";
            code = std::max(code, 1);
        }
    }
    return code;
}

int BotLevels(const Args& a, std::ostream& out, std::ostream& err) {
    if (a.level < 1) {
        err << "kestrix bot: needs --levels A-B\n";
        return 2;
    }
    // Done before the search, so a folder that cannot be created shows before any level is played.
    if (!a.writeReplays.empty()) std::filesystem::create_directories(a.writeReplays);
    ToolWorld world(a.dataDir);
    const std::string content = ContentHash(kx::Paths::assetsDir());
    int unfinished = 0;
    for (int level = a.level; level <= a.levelTo; ++level) {
        const SimSetup setup = SetupOf(a, level, kBotMinutes);
        int tried = 0;
        const BotRun run = Bot::Solve(setup, a.attempts, tried);
        std::string line = ResultJson(run.result);
        // Position 1 is just after the opening brace: {"a":1} becomes
        // {"level":3,"attempts":2,"a":1}. This needs ResultJson to begin with the brace and to
        // hold at least one field.
        line.insert(1, "\"level\":" + std::to_string(level) + ",\"attempts\":" + std::to_string(tried) + ",");
        // endl flushes, so a level's line shows while the next one is being searched.
        out << line << std::endl;
        if (run.result.outcome != SimOutcome::Finished) {
            ++unfinished;
            continue;
        }
        // Only finished levels get this far, so no replay is saved of a failed run.
        if (a.writeReplays.empty()) continue;
        Replay r;
        r.content = content;
        r.setup = setup;
        r.taps = run.taps;
        r.outcome = run.result.outcome;
        r.frames = run.result.frames;
        r.hash = run.result.hash;
        char name[32];
        // The width is a minimum: level 7 gives level_007.json and level 1234 gives
        // level_1234.json. The longest int still fits in the 32 bytes.
        std::snprintf(name, sizeof name, "level_%03d.json", level);
        if (!r.Save(std::filesystem::path(a.writeReplays) / name)) {
            err << "kestrix bot: cannot write " << name << "\n";
            return 2;
        }
    }
    if (unfinished) err << "kestrix bot: " << unfinished << " level(s) not finished\n";
    return unfinished ? 1 : 0;
}

// Attempt k of a level is a search of its own: the generator seeded seed+k and the bot's search
// salted with k, so attempts share nothing but the level. One line per attempt.
void AttemptLevel(const Args& a, int level, std::ostream& out) {
    for (int k = 0; k < a.attempts; ++k) {
        SimSetup setup = SetupOf(a, level, kBotMinutes);
        // With --seed 1, attempts 0, 1 and 2 use the seeds 1, 2 and 3 and the salts 0, 1 and 2.
        setup.seed = a.seed + static_cast<std::uint32_t>(k);
        int tried = 0;
        // The limit on runs is --tries here, not --attempts as in BotLevels: each attempt is one
        // whole search.
        const SimResult r = Bot::Solve(setup, a.tries, tried, static_cast<std::uint32_t>(k)).result;
        // BotReport reads these fields back in this order, split at spaces, so a change here needs
        // the same change there, and an outcome name must be a single word.
        out << level << ' ' << OutcomeName(r.outcome) << ' ' << r.seconds << ' ' << r.shots << ' ' << r.coins << '\n';
    }
}

// The report's chart sits next to its table: x.csv gives x.svg, any other name gets .svg added.
std::filesystem::path ChartPath(const std::string& table) {
    // out/x.csv gives out/x.svg, and x.txt gives x.txt.svg. A table named x.svg gets x.svg.svg, so
    // the chart does not overwrite it.
    std::filesystem::path p(table);
    if (p.extension() == ".csv") return p.replace_extension(".svg");
    return std::filesystem::path(table + ".svg");
}

// One run of the sim owns the engine, so levels spread over worker processes, not threads: each
// worker forks before any world is built, plays every jobs-th level on its own throw-away profile
// and sends its attempt lines back through a pipe.
int BotReport(const Args& a, std::ostream& out, std::ostream& err) {
    if (a.level < 1) {
        err << "kestrix bot: --report needs --levels A-B\n";
        return 2;
    }
    // Both ends count: 3 to 7 are 5 levels. More workers than levels would leave some with nothing
    // to play.
    const int levels = a.levelTo - a.level + 1;
    // A given profile is one file: only one worker may write it.
    const int jobs = a.dataDir.empty() ? std::min(a.jobs, levels) : 1;
    // The parent's view of a child: its process id and the read end of its pipe.
    struct Worker {
        pid_t pid = -1;
        int fd = -1;
    };
    std::vector<Worker> workers;
    // Text still buffered at the fork would be copied into each child and could come out twice.
    out.flush();
    err.flush();
    std::fflush(nullptr);
    for (int w = 0; w < jobs; ++w) {
        int fds[2];
        if (::pipe(fds) != 0) {
            err << "kestrix bot: cannot start worker processes\n";
            return 2;
        }
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            // A child inherits the read ends of the workers started before it and has no use for
            // them; left open, they would outlive the parent's own copies.
            for (const Worker& o : workers) ::close(o.fd);
            int code = 0;
            std::ostringstream lines;
            try {
                // Lives inside the try block because _exit runs no destructors: the temporary
                // folder is removed when the block ends, before the process does.
                ToolWorld world(a.dataDir);
                // With levels 1 to 7 and 3 jobs, worker 0 plays 1, 4 and 7, worker 1 plays 2 and
                // 5, and worker 2 plays 3 and 6. No level is played twice.
                for (int level = a.level + w; level <= a.levelTo; level += jobs) AttemptLevel(a, level, lines);
            } catch (const std::exception& e) {
                // Result lines begin with a level number, so the parent can tell this line by its
                // first word.
                lines << "error " << e.what() << '\n';
                code = 2;
            }
            const std::string text = lines.str();
            // A pipe may take only part of the text, so the rest is sent in further rounds. If
            // writing fails, the parent finds the missing attempts by counting.
            for (std::size_t at = 0; at < text.size();) {
                const ssize_t n = ::write(fds[1], text.data() + at, text.size() - at);
                if (n <= 0) break;
                at += static_cast<std::size_t>(n);
            }
            ::_exit(code);
        }
        ::close(fds[1]);
        if (pid < 0) {
            ::close(fds[0]);
            err << "kestrix bot: cannot start worker processes\n";
            return 2;
        }
        workers.push_back({pid, fds[0]});
    }
    std::map<int, std::vector<SimResult>> results;
    std::string failure;
    // Each pipe is read to its end before the wait for its process. The other way round, a worker
    // with more text than the pipe holds would block in write while the parent waited for it to
    // exit. Later workers may block until their turn, which is harmless as no worker waits for
    // another.
    for (const Worker& w : workers) {
        std::string text;
        char buf[4096];
        // The loop ends when no write end is open any more. The parent closes its copy before the
        // next fork, so no other worker holds one, and the child's goes when it exits.
        for (ssize_t n; (n = ::read(w.fd, buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
        ::close(w.fd);
        int status = 0;
        ::waitpid(w.pid, &status, 0);
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            if (line.starts_with("error ")) {
                failure = line.substr(6);
                continue;
            }
            std::istringstream f(line);
            int level = 0;
            std::string outcome;
            SimResult r;
            f >> level >> outcome >> r.seconds >> r.shots >> r.coins;
            // An outcome name that is not known counts as a timeout.
            r.outcome = OutcomeFromName(outcome).value_or(SimOutcome::Timeout);
            // A line cut short fails to parse and is dropped, which shows up in the attempt count
            // below.
            if (f) results[level].push_back(r);
        }
        // The worker's own message is kept when there is one, since it says more than the exit
        // status.
        if (failure.empty() && (!WIFEXITED(status) || WEXITSTATUS(status) != 0))
            failure = "a worker process ended without its results";
    }
    if (!failure.empty()) {
        err << "kestrix bot: " << failure << "\n";
        return 2;
    }
    std::vector<LevelReport> table;
    for (int level = a.level; level <= a.levelTo; ++level) {
        // Indexing the map creates an empty list for a level without results, so the count below
        // is 0 and the level is reported.
        const LevelReport r = SummarizeLevel(level, results[level]);
        // A table built from fewer attempts than asked for would mislead, so nothing is written in
        // that case.
        if (r.attempts != a.attempts) {
            err << "kestrix bot: level " << level << " has " << r.attempts << " of " << a.attempts << " attempts\n";
            return 2;
        }
        table.push_back(r);
    }
    const std::filesystem::path chart = ChartPath(a.report);
    const std::string title = "Bot playability, gun " + std::to_string(a.gun) + ": " + std::to_string(a.attempts) +
                              " searches of up to " + std::to_string(a.tries) + " runs per level";
    std::ofstream csv(a.report, std::ios::binary), svg(chart, std::ios::binary);
    csv << ReportCsv(table);
    svg << ReportSvg(table, title);
    // Closing flushes the buffers, so a write that fails only then, as on a full disk, is still
    // caught by the test below.
    csv.close();
    svg.close();
    if (!csv || !svg) {
        err << "kestrix bot: cannot write " << a.report << " or " << chart.string() << "\n";
        return 2;
    }
    out << ReportCsv(table);
    return 0;
}

}  // namespace

bool IsSimCommand(std::string_view word) { return word == "sim" || word == "replay" || word == "bot"; }

// The args must begin with the command word. A word other than sim or replay is handled as bot, so
// IsSimCommand is the check to make before the call.
int RunSimCommand(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err) {
    Args a;
    if (const int code = Parse(args, a, err)) return code;
    if (args[0] == "sim") return Sim(a, out, err);
    if (args[0] == "replay") return ReplayFiles(a, out, err);
    // Only the bot looks at --report; sim and replay have returned by now.
    if (!a.report.empty()) {
        if (!a.attemptsGiven) a.attempts = 5;  // a trend, not a solution: a few searches per level
        return BotReport(a, out, err);
    }
    return BotLevels(a, out, err);
}

}  // namespace kestrix

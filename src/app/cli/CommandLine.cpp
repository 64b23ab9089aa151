/*
 * Turns the command line into either one tool or a game run, and into an exit code. The first word
 * is compared with the tool names; without a match the options are collected in an Options record,
 * the services start, and the windowed or headless run takes over. Overrides for the data, cloud
 * and assets folders take effect during parsing, so they are in place before the services start.
 * Both runs resolve the scene name, load the scene under an EngineTeardown guard and then step it.
 * Failures found here return 2 for bad input and 1 for a window that does not open.
 */
#include "app/cli/CommandLine.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Startup.h"
#include "app/cli/ContentCommands.h"
#include "app/cli/IconCommand.h"
#include "app/cli/LeaderboardCommand.h"
#include "app/cli/NtpCommand.h"
#include "app/cli/PrefsCommand.h"
#include "app/cli/SimCommands.h"
#include "app/cli/SnapshotCommand.h"
#include "app/cli/SoundsCommand.h"
#include "app/cli/TilesCommand.h"
#include "app/scenes/SceneRegistry.h"
#include "app/sim/Recorder.h"
#include "audio/HapticFeedback.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Logger.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/config/Paths.h"
#include "engine/services/haptics/HapticsGamepad.h"
#include "engine/window/Window.h"
#include "engine/window/WindowLoop.h"
#include "engine/window/WindowPlacement.h"
#include "platform/CloudCopy.h"

namespace kestrix {
namespace {

// The defaults quoted in this text, such as 60 frames for a screenshot, are set elsewhere, so a
// change there needs one here too.
constexpr const char* kUsage =
    "Usage: kestrix [options]\n"
    "\n"
    "A one-tap arcade game: tap to fire, ride the recoil up the shaft.\n"
    "\n"
    "Options:\n"
    "  --headless          run without a window, sound or GPU\n"
    "  --frames N          stop after N frames (60 per second of game time)\n"
    "  --scene NAME        start in the named scene instead of the splash\n"
    "  --fullscreen        start in full screen (F11 or Alt+Return toggles)\n"
    "  --geometry WxH      window size in points (default: as last left, else 540x960); the window's\n"
    "                      size, place and full screen are kept in $XDG_CONFIG_HOME/kestrix/window.json\n"
    "  --screenshot FILE   write the last frame as a PNG and exit (after --frames N, default 60;\n"
    "                      without a display: SDL_VIDEODRIVER=offscreen)\n"
    "  --data-dir DIR      keep the player's progress in DIR (default $XDG_DATA_HOME/kestrix)\n"
    "  --cloud-dir DIR     share the cloud copy of the progress in DIR, e.g. a synced folder\n"
    "                      (default: \"cloudDir\" in app.json, else DATA_DIR/cloud)\n"
    "  --remote-config F   read the remote tuning from F (default $XDG_CONFIG_HOME/kestrix/remote.json)\n"
    "  --assets DIR        read the game's content from DIR\n"
    "  --help              show this help\n"
    "  --version           show the version\n"
    "\n"
    "Tools:\n"
    "  section FILE                  print a section map's parsed record as JSON\n"
    "  section FILE --screenshot OUT.png [--scheme 0-7] [--exit] [--fronts] [--frames N]\n"
    "                                draw the section as the course places it\n"
    "  content check [--assets DIR]  check every course record and section map\n"
    "  tiles DIR [--assets DIR]      draw the map editor's tile set into DIR (kestrix.tsj, tiles/)\n"
    "  snapshot --gun N --skin S OUT.png [--size PX]\n"
    "                                draw a gun's share snapshot (offscreen: SDL_VIDEODRIVER=offscreen)\n"
    "  icon DIR                      write the desktop icon (PNGs and SVG) into DIR/hicolor/\n"
    "  sounds --export DIR           write every sound as a WAV file (also: sounds --list)\n"
    "  prefs [--data-dir D] get KEY TYPE | set KEY TYPE VALUE | delete KEY | list | reset\n"
    "        | get-raw KEY | put-raw KEY TEXT | seal TEXT | open TEXT\n"
    "                                read and write the player store (TYPE: string, int, float, bool,\n"
    "                                string-array, int-array, list-int-array)\n"
    "  ntp [HOST[:PORT] ...]         ask time servers as the game does; one JSON line\n"
    "  leaderboard [--data-dir D]    print the stored scores\n"
    "  sim --level N [--gun G --skin S] (--taps FILE | --bot) [--frames MAX] [--seed X] [--data-dir D]\n"
    "                                play a level headless; one JSON line (outcome, frames, seconds,\n"
    "                                shots, coins, stars, floor of floors, final-state hash). A fall\n"
    "                                declines the continue: outcome \"fell\". FILE: a replay or one tap\n"
    "                                a line, \"DOWN [UP]\" frame numbers\n"
    "  replay FILE...                re-run replays headless; exit 0 only if outcome and hash match\n"
    "  bot --levels A-B [--gun G] [--attempts K] [--write-replays DIR]\n"
    "                                the reference player: finish each level and store its taps\n"
    "  --record FILE                 (with the window) write the next run's taps as a replay; the\n"
    "                                game then steps a fixed 1/60 s a frame, paced to real time\n";

// A negative frame count means none was given, and each run then picks its own default: 60 when
// headless or taking a screenshot, while a plain windowed run passes the -1 on to the loop. An
// empty string likewise means the option is absent.
struct Options {
    std::filesystem::path remoteConfig;
    bool headless = false;
    long frames = -1;
    std::string scene;
    bool fullScreen = false;
    bool geometryGiven = false;
    int width = 540;
    int height = 960;
    std::string screenshot;
    std::string record;
};

// The whole text must be a non-negative decimal number, and out is left alone on failure. "12x"
// fails because strtol stops at the x, "-3" fails the sign check, and "0" passes.
bool ParseFrames(std::string_view text, long& out) {
    // For an empty string strtol returns 0 with end on the terminator, which would pass the check
    // below as a valid zero.
    if (text.empty()) return false;
    char* end = nullptr;
    // A string_view need not be terminated, as strtol requires; the copy also keeps end pointing
    // at live memory.
    const std::string s(text);
    const long v = std::strtol(s.c_str(), &end, 10);
    if (*end != '\0' || v < 0) return false;
    out = v;
    return true;
}

// Scenes go before what they draw with, also when broken content throws out of a scene load;
// left to the exit handlers, a scene would outlive the renderer its canvases unregister from.
struct EngineTeardown {
    // Declaring the deleted copy constructor suppresses the implicit default one, so it has to be
    // asked for.
    EngineTeardown() = default;
    EngineTeardown(const EngineTeardown&) = delete;
    EngineTeardown& operator=(const EngineTeardown&) = delete;
    ~EngineTeardown() { kx::Engine::Reset(); }
};

// Runs the scene without a window at a fixed step, so 60 frames make one second of game time
// however fast the machine is.
int RunHeadless(const Options& o) {
    RegisterScenes();
    const std::string scene = kx::SceneManager::NameIgnoringCase(o.scene.empty() ? kDefaultSceneName : o.scene);
    if (scene.empty()) {
        std::fprintf(stderr, "kestrix: no scene named '%s'\n", o.scene.c_str());
        return 2;
    }
    // Stands before LoadScene, because a guard declared after it would not exist yet if loading
    // threw.
    const EngineTeardown teardown;
    kx::SceneManager::LoadScene(scene);
    // An explicit --frames 0 is kept: the scene is loaded and the summary printed without a single
    // step.
    const long frames = o.frames < 0 ? 60 : o.frames;
    for (long i = 0; i < frames; ++i) kx::Engine::Step(1.0f / 60.0f);
    std::printf("kestrix: ran %ld frames of '%s' headless (%.2f s of game time)\n", frames, scene.c_str(),
                static_cast<double>(kx::Time::time()));
    return 0;
}

// "540x960" -> 540, 960; sizes 1..16384.
bool ParseGeometry(std::string_view text, int& w, int& h) {
    // Splits at the first lower-case x. "540x960x2" leaves "960x2" for the height, which
    // ParseFrames refuses.
    const size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    long a = 0, b = 0;
    if (!ParseFrames(text.substr(0, x), a) || !ParseFrames(text.substr(x + 1), b)) return false;
    // The range is checked while the values are still long, so a huge number cannot be narrowed
    // into an int that looks valid. The outputs change only when both sizes pass.
    if (a < 1 || b < 1 || a > 16384 || b > 16384) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

// Opens the window first, then builds the renderer, sound and rumble inside an inner block, runs
// the loop and takes them down again before the window closes. The result is the loop's own code
// once a window is open.
int RunWindowed(const Options& o) {
    RegisterScenes();
    const std::string scene = kx::SceneManager::NameIgnoringCase(o.scene.empty() ? kDefaultSceneName : o.scene);
    if (scene.empty()) {
        std::fprintf(stderr, "kestrix: no scene named '%s'\n", o.scene.c_str());
        return 2;
    }
    // The window comes back as it was left, unless the command line says otherwise; a screenshot
    // keeps the fixed default size so the same picture comes out on every machine.
    const bool remember = o.screenshot.empty();
    const std::filesystem::path placementFile = kx::Paths::configDir() / "window.json";
    kx::WindowPlacement last;
    if (remember) {
        std::string warning;
        last = kx::WindowPlacement::Load(placementFile, warning);
        if (!warning.empty()) kx::Logger::Warning(warning);
    }
    kx::WindowSettings ws;
    // Without --geometry the size comes from last, which for a screenshot was not loaded and still
    // holds its own defaults.
    ws.width = o.geometryGiven ? o.width : last.width;
    ws.height = o.geometryGiven ? o.height : last.height;
    ws.hasPosition = last.hasPosition;
    ws.x = last.x;
    ws.y = last.y;
    // --fullscreen can only switch full screen on. Without it the stored state decides, except for
    // a screenshot, which ignores that state.
    ws.fullScreen = o.fullScreen || (remember && last.fullScreen);
    ws.keepOnScreen = remember;
    std::string error;
    std::unique_ptr<kx::Window> window = kx::Window::Open(ws, error);
    if (!window) {
        std::fprintf(stderr, "kestrix: %s\n", error.c_str());
        return 1;
    }
    // A screenshot run does not save its placement, so it leaves the player's stored window as it
    // was.
    if (remember) window->RememberIn(placementFile);
    int code = 0;
    {
        // This block ends while window is still in scope, so the renderer is destroyed before the
        // window it draws to.
        kx::RenderSystem renderer;
        kx::AudioSystem::Start();
        kx::HapticsGamepad rumble;  // gamepad rumble stands in for the phone's vibration
        HapticFeedback::SetService(&rumble);
        kx::Application::targetFrameRate = 60;
        // Declared after the renderer and rumble, hence destroyed before them if something below
        // throws.
        const EngineTeardown teardown;  // objects go while their GL context is still there
        kx::SceneManager::LoadScene(scene);
        kx::LoopOptions lo;
        lo.screenshotPath = o.screenshot;
        // A screenshot needs an end, so a missing count becomes 60, while --frames 5 gives 5.
        // Otherwise the count goes through unchanged, -1 included.
        lo.frames = o.screenshot.empty() ? o.frames : (o.frames < 0 ? 60 : o.frames);
        // With a fixed step the picture after N frames does not depend on how fast the machine
        // draws.
        lo.fixedStep = !o.screenshot.empty();
        // Lives outside the if because both hooks hold a reference to it and are called while the
        // loop runs.
        std::optional<RunRecorder> recorder;
        if (!o.record.empty()) {
            recorder.emplace(o.record, ContentHash(kx::Paths::assetsDir()));
            lo.pacedFixedStep = true;  // a replay is exact only at the headless frame time
            lo.beforeStep = [&recorder] { recorder->BeforeStep(); };
            lo.afterStep = [&recorder] { recorder->AfterStep(); };
        }
        code = kx::WindowLoop::Run(*window, lo);
        // Finish runs after the last step and before the engine is reset. A failed recording is
        // reported, but the exit code stays the loop's.
        if (recorder && !recorder->Finish()) std::fprintf(stderr, "kestrix: no run recorded to %s\n", o.record.c_str());
        // The scenes must go before sound and rumble stop, and the guard alone would act only
        // after both. On this path the guard resets once more at the end of the block, so Reset
        // has to bear a second call.
        kx::Engine::Reset();
        // The service points at the local rumble, so the pointer is cleared before that object is
        // destroyed.
        HapticFeedback::SetService(nullptr);
        kx::AudioSystem::Shutdown();
    }
    return code;
}

}  // namespace

// Dispatches the tools first, then parses options from left to right. When an option is repeated,
// the last one wins.
int RunCommandLine(int argc, char** argv) {
    Options o;
    // The program name is dropped, so args[0] is the first real word. The views point into argv
    // and own nothing.
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    // A tool is recognised only as the first word, and returns before StartServices is reached.
    // "kestrix --headless sounds" therefore gets to the option loop and fails there as an unknown
    // option.
    if (!args.empty() && IsContentCommand(args[0])) return RunContentCommand(args, std::cout, std::cerr);
    if (!args.empty() && IsSimCommand(args[0])) return RunSimCommand(args, std::cout, std::cerr);
    // This tool takes the argc and argv form; shifted by one, its argv[0] is the word "sounds"
    // itself.
    if (!args.empty() && args[0] == "sounds") return RunSoundsCommand(argc - 1, argv + 1);
    // The prefs and ntp tools receive the arguments without their own word, while the tools taking
    // args whole find it at index 0.
    if (!args.empty() && args[0] == "prefs")
        return RunPrefsCommand({args.begin() + 1, args.end()}, std::cout, std::cerr);
    if (!args.empty() && args[0] == "icon") return RunIconCommand(args, std::cout, std::cerr);
    if (!args.empty() && args[0] == "snapshot") return RunSnapshotCommand(args, std::cout, std::cerr);
    if (!args.empty() && args[0] == "tiles") return RunTilesCommand(args, std::cout, std::cerr);
    if (!args.empty() && args[0] == "ntp") return RunNtpCommand({args.begin() + 1, args.end()}, std::cout, std::cerr);
    if (!args.empty() && IsLeaderboardCommand(args[0])) return RunLeaderboardCommand(args, std::cout, std::cerr);
    // An option that needs a value but comes last fails its i + 1 test and drops through to the
    // unknown option branch.
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        // Takes effect when reached, so in "--bogus --help" the bad option is reported first and
        // the result is 2.
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (a == "--version") {
            std::printf("kestrix %s\n", KESTRIX_VERSION);
            return 0;
        }
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames" && i + 1 < args.size()) {
            // The increment steps over the value, which the loop would otherwise read as an
            // option.
            if (!ParseFrames(args[++i], o.frames)) {
                std::fprintf(stderr, "kestrix: --frames needs a whole number of frames\n");
                return 2;
            }
        } else if (a == "--scene" && i + 1 < args.size()) {
            o.scene = std::string(args[++i]);
        } else if (a == "--fullscreen") {
            o.fullScreen = true;
        } else if (a == "--geometry" && i + 1 < args.size()) {
            if (!ParseGeometry(args[++i], o.width, o.height)) {
                std::fprintf(stderr, "kestrix: --geometry needs WIDTHxHEIGHT, e.g. 540x960\n");
                return 2;
            }
            o.geometryGiven = true;
        } else if (a == "--record" && i + 1 < args.size()) {
            o.record = std::string(args[++i]);
        } else if (a == "--screenshot" && i + 1 < args.size()) {
            o.screenshot = std::string(args[++i]);
        } else if (a == "--data-dir" && i + 1 < args.size()) {
            // The folder overrides go straight to their owners and not into Options, so they hold
            // for everything that runs after parsing.
            kx::Paths::SetDataDir(std::string(args[++i]));
        } else if (a == "--cloud-dir" && i + 1 < args.size()) {
            CloudCopy::SetDir(std::string(args[++i]));
        } else if (a == "--assets" && i + 1 < args.size()) {
            kx::Paths::SetAssetsDir(std::string(args[++i]));
        } else if (a == "--remote-config" && i + 1 < args.size()) {
            o.remoteConfig = std::string(args[++i]);
        } else {
            // The precision argument bounds the print, since a string_view carries a length and no
            // promise of a terminator.
            std::fprintf(stderr, "kestrix: unknown option '%.*s' (see --help)\n", static_cast<int>(a.size()), a.data());
            return 2;
        }
    }
    // Starts only after the whole command line has parsed, so a bad option exits without touching
    // the services.
    StartServices(o.remoteConfig);
    if (!o.headless) return RunWindowed(o);
    // RunHeadless neither draws nor creates a recorder, so these options are refused instead of
    // being silently ignored.
    if (!o.screenshot.empty() || !o.record.empty()) {
        std::fprintf(stderr, "kestrix: --screenshot and --record need the window (drop --headless)\n");
        return 2;
    }
    return RunHeadless(o);
}

}  // namespace kestrix

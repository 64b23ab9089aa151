#include "app/cli/CommandLine.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli/ContentCommands.h"
#include "app/scenes/SceneRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace kestrix {
namespace {

constexpr const char* kUsage =
    "Usage: kestrix [options]\n"
    "\n"
    "A one-tap arcade game: tap to fire, ride the recoil up the shaft.\n"
    "\n"
    "Options:\n"
    "  --headless          run without a window, sound or GPU\n"
    "  --frames N          stop after N frames (60 per second of game time)\n"
    "  --scene NAME        start in the named scene instead of the splash\n"
    "  --help              show this help\n"
    "  --version           show the version\n"
    "\n"
    "Tools:\n"
    "  section FILE                  print a section map's parsed record as JSON\n"
    "  content check [--assets DIR]  check every course record and section map\n";

struct Options {
    bool headless = false;
    long frames = -1;
    std::string scene;
};

bool ParseFrames(std::string_view text, long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    const std::string s(text);
    const long v = std::strtol(s.c_str(), &end, 10);
    if (*end != '\0' || v < 0) return false;
    out = v;
    return true;
}

int RunHeadless(const Options& o) {
    RegisterScenes();
    const std::string scene = o.scene.empty() ? std::string(kEmptySceneName) : o.scene;
    if (!kx::SceneManager::Has(scene)) {
        std::fprintf(stderr, "kestrix: no scene named '%s'\n", scene.c_str());
        return 2;
    }
    kx::SceneManager::LoadScene(scene);
    const long frames = o.frames < 0 ? 60 : o.frames;
    for (long i = 0; i < frames; ++i) kx::Engine::Step(1.0f / 60.0f);
    std::printf("kestrix: ran %ld frames of '%s' headless (%.2f s of game time)\n", frames, scene.c_str(),
                static_cast<double>(kx::Time::time()));
    kx::Engine::Reset();
    return 0;
}

}  // namespace

int RunCommandLine(int argc, char** argv) {
    Options o;
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    if (!args.empty() && IsContentCommand(args[0])) return RunContentCommand(args, std::cout, std::cerr);
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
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
            if (!ParseFrames(args[++i], o.frames)) {
                std::fprintf(stderr, "kestrix: --frames needs a whole number of frames\n");
                return 2;
            }
        } else if (a == "--scene" && i + 1 < args.size()) {
            o.scene = std::string(args[++i]);
        } else {
            std::fprintf(stderr, "kestrix: unknown option '%.*s' (see --help)\n", static_cast<int>(a.size()), a.data());
            return 2;
        }
    }
    if (!o.headless) {
        std::fprintf(stderr, "kestrix: the window is not built yet; run with --headless\n");
        return 1;
    }
    return RunHeadless(o);
}

}  // namespace kestrix

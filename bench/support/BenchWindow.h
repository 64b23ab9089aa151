#pragma once
// A hidden window with a GL context for a drawing benchmark (offscreen unless SDL_VIDEODRIVER says
// otherwise). Null, with the benchmark marked skipped, where no context can be had.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/window/Window.h"

namespace bench {

inline std::unique_ptr<kx::Window> OpenWindow(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    kx::WindowSettings ws;
    ws.hidden = true;
    ws.vsync = false;
    std::string error;
    auto window = kx::Window::Open(ws, error);
    if (!window) state.SkipWithError(("no GL context: " + error).c_str());
    return window;
}

}  // namespace bench

#pragma once
// The main loop of a windowed run: poll events, Engine::Step(measured seconds), swap, then sleep
// to hold Application::targetFrameRate. Ends on window close, Application::Quit(), or after
// `frames` frames. While minimised it sleeps and does not step (time stands still); while the
// engine is suspended (no focus) it redraws a few times a second. A pending window placement is
// written when it ends.
#include <functional>
#include <string>

namespace kx {

class Window;

struct LoopOptions {
    long frames = -1;  // < 0: until closed
    // When set, the last frame is read back and written here as a PNG before the loop ends.
    std::string screenshotPath;
    // Fixed 1/60 s steps and no sleeping (screenshots and tests: the same picture every run).
    bool fixedStep = false;
    // Fixed 1/60 s steps, still paced to real time (recording a run that must replay exactly).
    bool pacedFixedStep = false;
    // Called around every Engine::Step, after the window's events are in.
    std::function<void()> beforeStep;
    std::function<void()> afterStep;
};

class WindowLoop {
public:
    // Returns the exit code: 0, or 1 when the screenshot cannot be written.
    static int Run(Window& window, const LoopOptions& options);
    // Reads the window's back buffer (the whole drawable) into an RGB24 PNG. Call after the frame
    // is drawn and before the swap. False with `error` set on failure.
    static bool SaveScreenshot(const std::string& path, std::string& error);
};

}  // namespace kx

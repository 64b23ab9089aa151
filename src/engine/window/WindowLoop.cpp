/*
 * Drives the game frame by frame: window events, engine step, optional screenshot, buffer swap,
 * then a wait set by the pacer. The loop ends on a close or quit request or after the requested
 * number of frames. Pauses restart both the frame clock and the pacer, so time spent idle reaches
 * neither the next step nor the schedule.
 */
#include "engine/window/WindowLoop.h"

#include <SDL2/SDL.h>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Logger.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/window/FramePacer.h"
#include "engine/window/Screen.h"
#include "engine/window/Window.h"

namespace kx {
namespace {

// Seconds from an arbitrary origin; only differences between two calls mean anything.
double Now() {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

bool WindowLoop::SaveScreenshot(const std::string& path, std::string& error) {
    if (!GraphicsDevice::available()) {
        error = "screenshot: no GL context";
        return false;
    }
    Texture shot(Screen::drawableWidth(), Screen::drawableHeight(), TextureFormat::RGB24);
    RenderTexture* previous = RenderTexture::active();
    // With no render texture active, the read takes the window's back buffer. The previous target
    // is put back before the result is checked, so a failed read restores it too.
    RenderTexture::SetActive(nullptr);
    const bool read = shot.ReadPixels(0, 0, shot.width(), shot.height());
    RenderTexture::SetActive(previous);
    if (!read) {
        error = "screenshot: cannot read the back buffer";
        return false;
    }
    if (!shot.SavePng(path)) {
        error = "screenshot: cannot write '" + path + "'";
        return false;
    }
    return true;
}

// Returns 1 when the requested screenshot fails, otherwise 0.
int WindowLoop::Run(Window& window, const LoopOptions& o) {
    FramePacer pacer(Application::targetFrameRate);
    double last = Now();
    pacer.Start(last);
    int exitCode = 0;
    for (long frame = 0; o.frames < 0 || frame < o.frames; ++frame) {
        if (!window.PollEvents() || Application::quitRequested()) break;
        if (window.minimized() && !o.fixedStep) {
            SDL_WaitEventTimeout(nullptr, 100);
            last = Now();
            pacer.Start(last);
            --frame;  // a minimised pause is not a frame
            continue;
        }
        const double now = Now();
        // Both fixed modes step by 1/60 s whatever the clock says; pacedFixedStep still waits
        // between frames, while fixedStep runs without pauses.
        const float dt = o.fixedStep || o.pacedFixedStep ? 1.0f / 60.0f : static_cast<float>(now - last);
        last = now;
        // A suspended step only draws: a recorder must not count it as a frame of the run.
        const bool live = !Engine::suspended();
        // Both hooks test the value taken before the step, so they stay paired even if the step
        // changes the suspended state.
        if (live && o.beforeStep) o.beforeStep();
        Engine::Step(dt);
        if (live && o.afterStep) o.afterStep();
        const bool lastFrame = o.frames >= 0 && frame + 1 == o.frames;
        // Taken before the swap, because the back buffer's contents are undefined afterwards. A
        // run that ends early or has no frame limit never gets here.
        if (lastFrame && !o.screenshotPath.empty()) {
            std::string error;
            if (SaveScreenshot(o.screenshotPath, error)) {
                Logger::Info("screenshot written to " + o.screenshotPath);
            } else {
                Logger::Error(error);
                exitCode = 1;
            }
        }
        window.SwapBuffers();
        if (Engine::suspended() && !o.fixedStep) {
            // In the background: redraw a few times a second, wake at once on an event.
            SDL_WaitEventTimeout(nullptr, 100);
            last = Now();
            pacer.Start(last);
        } else if (!o.fixedStep) {
            // The target may change while running; SetTarget alters the period but keeps the
            // current deadline.
            if (pacer.target() != Application::targetFrameRate) pacer.SetTarget(Application::targetFrameRate);
            const double wait = pacer.WaitAfterFrame(Now());
            // SDL_Delay takes whole milliseconds, so 0.0129 s sleeps 12; the deadline does not
            // move, so the lost fraction does not add up.
            if (wait > 0.0005) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
        }
    }
    window.SavePlacement();
    return exitCode;
}

}  // namespace kx

#pragma once
// The game window: SDL2 with an OpenGL 3.3 core context (through libepoxy), portrait 540x960 by
// default, resizable, high-DPI aware, letterboxed to 9:16 (see Screen). F11 (and Alt+Return)
// toggle full screen. With RememberIn, its size, position and full screen are kept in a file
// (WindowPlacement), written a second after the last change and when the window closes.
// Under SDL_VIDEODRIVER=offscreen it renders without a display (Mesa's software rasterizer), for
// tests and screenshots.
// Window events reach the engine: focus loss/gain -> Engine::SetFocus, minimise/restore ->
// Engine::SetPause (which suspend the engine, see Engine::SetFocus). Every event then goes to
// input (InputFromSdl) and to the optional event handler; while the engine is suspended, input
// events are dropped (a held touch was already cancelled by the focus loss). Gamepads are opened
// as they are plugged in.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/window/WindowPlacement.h"

union SDL_Event;
struct SDL_Window;

namespace kx {

struct WindowSettings {
    std::string title = "Kestrix";
    int width = 540;  // window points
    int height = 960;
    bool hasPosition = false;  // else centred
    int x = 0;                 // top-left corner, window points
    int y = 0;
    // Brought onto a display that is there, shrunk to fit it (a remembered placement); else the
    // size is taken as asked (a screenshot's size must not depend on the display).
    bool keepOnScreen = false;
    bool fullScreen = false;
    bool hidden = false;  // tests: a context without showing anything
    bool vsync = true;
};

class Window {
public:
    using EventHandler = void (*)(const SDL_Event&);

    // Opens the window and makes its context current (GraphicsDevice::available() is then true).
    // Null with a message in `error` when SDL, the window or a 3.3 core context cannot be had.
    static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Handles pending events; false once the window was asked to close.
    bool PollEvents();
    // Applies one event (what PollEvents does for each); public so tests can feed events.
    void HandleEvent(const SDL_Event& event);
    // Shows the frame; returns once the frame before it is drawn (one frame in flight at most).
    void SwapBuffers();
    bool closeRequested() const { return closeRequested_; }
    // True while minimised (the loop then sleeps instead of drawing).
    bool minimized() const { return minimized_; }

    void SetFullScreen(bool fullScreen);
    bool fullScreen() const { return fullScreen_; }
    // Re-reads the drawable size into Screen (done on every resize event).
    void RefreshSize();

    // Keeps the placement in `file` from now on (see WindowPlacement); the window's current state
    // is the starting point, and nothing is written until it changes.
    void RememberIn(std::filesystem::path file);
    // The placement as it would be written now.
    const WindowPlacement& placement() const { return placement_; }
    // Writes a pending change at once (the loop calls this at exit; the destructor does too).
    void SavePlacement();
    // Milliseconds a change waits for the next before it is written.
    static constexpr std::uint32_t kSaveDelayMs = 1000;

    // Who else receives every SDL event (after the window and input); null for none.
    static void SetEventHandler(EventHandler handler) { handler_ = handler; }
    static EventHandler eventHandler() { return handler_; }

    // The GL driver's description, e.g. "4.5 (Core Profile) Mesa 22.3.6 / llvmpipe".
    const std::string& glDescription() const { return glDescription_; }

private:
    Window() = default;
    void NoteGeometry();
    void NoteChange();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    void* inFlight_ = nullptr;  // GLsync of the last frame handed to the driver
    bool closeRequested_ = false;
    bool minimized_ = false;
    bool fullScreen_ = false;
    std::string glDescription_;
    std::filesystem::path placementFile_;  // empty: not remembered
    WindowPlacement placement_;
    bool placementDirty_ = false;
    std::uint32_t changedAt_ = 0;  // SDL ticks of the last change
    bool positionKnown_ = true;    // false where the desktop does not tell (Wayland)
    static inline EventHandler handler_ = nullptr;
};

}  // namespace kx

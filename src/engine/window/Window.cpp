#include "engine/window/Window.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#endif

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Logger.h"
#include "engine/input/SdlInput.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/window/Screen.h"

namespace kx {
namespace {

int openWindows = 0;

#if defined(__SANITIZE_ADDRESS__)
// Mesa's DRI driver keeps a block reachable only from its own globals; when SDL unloads it at
// exit, LeakSanitizer sees that block from an "unknown module" that no suppression can name.
// Pinning the loaded driver keeps the block reachable, so leak checks stay on for our code.
void PinGlDrivers() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name != nullptr && std::strstr(info->dlpi_name, "_dri.so") != nullptr)
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}
}  // namespace

// Blocks Mesa's driver itself leaves behind at exit (seen with llvmpipe); it is named now that
// it stays loaded. Only the driver's own allocations are excused. On x11, SDL's desktop-bus connection (screen saver,
// input methods) keeps a buffer libdbus never frees; only that library's own block is excused.
extern "C" const char* __lsan_default_suppressions() { return "leak:*_dri.so\nleak:libdbus-1.so\n"; }

namespace {
#else
void PinGlDrivers() {}
#endif

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowSettings& s, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("window: SDL video does not start (") + SDL_GetError() +
                "); without a display, set SDL_VIDEODRIVER=offscreen";
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (s.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (s.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // A window remembered on a display that is gone comes back on one that is there.
    WindowPlacement wanted;
    wanted.width = s.width > 0 ? s.width : 540;
    wanted.height = s.height > 0 ? s.height : 960;
    wanted.hasPosition = s.hasPosition;
    wanted.x = s.x;
    wanted.y = s.y;
    if (s.keepOnScreen) {
        std::vector<PixelRect> displays;
        for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
            SDL_Rect r;
            if (SDL_GetDisplayUsableBounds(i, &r) == 0 && r.w > 0 && r.h > 0) displays.push_back({r.x, r.y, r.w, r.h});
        }
        wanted = wanted.OnScreen(displays);
    }
    const int w = wanted.width, h = wanted.height;
    std::unique_ptr<Window> win(new Window());
    const int x = wanted.hasPosition ? wanted.x : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    const int y = wanted.hasPosition ? wanted.y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    win->window_ = SDL_CreateWindow(s.title.c_str(), x, y, w, h, flags);
    if (win->window_ == nullptr) {
        error = std::string("window: cannot create a ") + std::to_string(w) + "x" + std::to_string(h) +
                " OpenGL window (" + SDL_GetError() + ")";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    ++openWindows;  // from here the destructor balances SDL_InitSubSystem
    // Gamepads are optional: without the subsystem the game still plays by touch, mouse and keys.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Logger::Warning(std::string("window: no gamepad support (") + SDL_GetError() + ")");
    SDL_SetWindowMinimumSize(win->window_, 90, 160);
    win->context_ = SDL_GL_CreateContext(win->window_);
    if (win->context_ == nullptr) {
        error = std::string("window: no OpenGL 3.3 core context (") + SDL_GetError() + ")";
        return nullptr;
    }
    if (epoxy_gl_version() < 33) {
        error = "window: the OpenGL context is version " + std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10) + "; 3.3 is needed";
        return nullptr;
    }
    PinGlDrivers();
    SDL_GL_SetSwapInterval(s.vsync ? 1 : 0);
    win->fullScreen_ = s.fullScreen;
    const char* driver = SDL_GetCurrentVideoDriver();
    win->positionKnown_ = driver == nullptr || std::strcmp(driver, "wayland") != 0;
    win->placement_ = wanted;
    win->placement_.fullScreen = s.fullScreen;
    win->placement_.hasPosition = win->positionKnown_;
    if (!s.fullScreen) win->NoteGeometry();
    win->glDescription_ = std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION))) + " / " +
                          reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    GraphicsDevice::ContextCreated();
    win->RefreshSize();
    return win;
}

Window::~Window() {
    SavePlacement();
    if (context_ != nullptr) {
        if (inFlight_ != nullptr) glDeleteSync(static_cast<GLsync>(inFlight_));
        GraphicsDevice::ContextDestroyed();
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
        Screen::Reset();
        if (--openWindows == 0) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
    }
}

void Window::RefreshSize() {
    int dw = 0, dh = 0, ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    SDL_GetWindowSize(window_, &ww, &wh);
    Screen::SetDisplay(dw, dh, ww, wh, fullScreen_);
    SetInputScreenSize(ww, wh, dw, dh);
}

void Window::SetFullScreen(bool on) {
    if (on && !fullScreen_) NoteGeometry();  // the size to come back to
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Logger::Warning(std::string("window: cannot change full screen: ") + SDL_GetError());
        return;
    }
    fullScreen_ = on;
    if (placement_.fullScreen != on) {
        placement_.fullScreen = on;
        NoteChange();
    }
    RefreshSize();
}

void Window::NoteGeometry() {
    // Only a plain window's geometry is kept: full screen and minimised report the display's.
    if (window_ == nullptr || fullScreen_ || minimized_) return;
    if ((SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED)) != 0) return;
    WindowPlacement p = placement_;
    SDL_GetWindowSize(window_, &p.width, &p.height);
    if (positionKnown_) {
        // SDL reports the frame's corner but places a new window's frame that far (the
        // decorations) further on: kept as reported, a window would creep down at each launch.
        int top = 0, left = 0;
        SDL_GetWindowPosition(window_, &p.x, &p.y);
        if (SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr) == 0) {
            p.x -= left;
            p.y -= top;
        }
    }
    if (p.width < WindowPlacement::kMinWidth || p.height < WindowPlacement::kMinHeight) return;
    if (p == placement_) return;
    placement_ = p;
    NoteChange();
}

void Window::NoteChange() {
    placementDirty_ = true;
    changedAt_ = SDL_GetTicks();
}

void Window::RememberIn(std::filesystem::path file) {
    placementFile_ = std::move(file);
    placementDirty_ = false;
}

void Window::SavePlacement() {
    if (!placementDirty_ || placementFile_.empty()) return;
    placementDirty_ = false;
    std::string error;
    if (!placement_.Save(placementFile_, error)) Logger::Warning(error);
}

void Window::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            closeRequested_ = true;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    closeRequested_ = true;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    RefreshSize();
                    NoteGeometry();
                    break;
                case SDL_WINDOWEVENT_MOVED:
                    NoteGeometry();
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    if (Application::isFocused()) Engine::SetFocus(false);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    if (!Application::isFocused()) Engine::SetFocus(true);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    minimized_ = true;
                    if (!Application::isPaused()) Engine::SetPause(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN:
                    if (minimized_) {
                        minimized_ = false;
                        if (Application::isPaused()) Engine::SetPause(false);
                    }
                    break;
                default:
                    break;
            }
            break;
        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_IsGameController(e.cdevice.which) && SDL_GameControllerOpen(e.cdevice.which) == nullptr)
                Logger::Warning(std::string("window: cannot open a gamepad: ") + SDL_GetError());
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(e.cdevice.which))
                SDL_GameControllerClose(pad);
            break;
        case SDL_KEYDOWN: {
            const bool altReturn = e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT) != 0;
            if ((e.key.keysym.sym == SDLK_F11 || altReturn) && e.key.repeat == 0) {
                SetFullScreen(!fullScreen_);
                return;  // the window's key, not the game's
            }
            break;
        }
        default:
            break;
    }
    // Suspended, the game reads nothing; what a player does in another window is not for it.
    if (!Engine::suspended() || e.type == SDL_WINDOWEVENT) InputFromSdl(e);
    if (handler_ != nullptr) handler_(e);
}

bool Window::PollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) HandleEvent(e);
    if (placementDirty_ && SDL_GetTicks() - changedAt_ >= kSaveDelayMs) SavePlacement();
    return !closeRequested_;
}

void Window::SwapBuffers() {
    SDL_GL_SwapWindow(window_);
    // Without vsync (offscreen, uncapped) nothing stops the driver queueing frame after frame, each
    // holding its own copy of the scene: wait for the frame before this one, so at most one is in
    // flight and memory stays flat however many frames are drawn.
    if (inFlight_ != nullptr) {
        auto* previous = static_cast<GLsync>(inFlight_);
        glClientWaitSync(previous, GL_SYNC_FLUSH_COMMANDS_BIT, GLuint64{5'000'000'000});
        glDeleteSync(previous);
    }
    inFlight_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();  // the fence must reach the driver, or the next wait stalls on it
}

}  // namespace kx

#include "engine/window/Window.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cstdint>
#include <string>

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
// it stays loaded. Only the driver's own allocations are excused.
extern "C" const char* __lsan_default_suppressions() { return "leak:*_dri.so\n"; }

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
    const int w = s.width > 0 ? s.width : 540, h = s.height > 0 ? s.height : 960;
    std::unique_ptr<Window> win(new Window());
    win->window_ = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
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
    win->glDescription_ = std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION))) + " / " +
                          reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    GraphicsDevice::ContextCreated();
    win->RefreshSize();
    return win;
}

Window::~Window() {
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
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Logger::Warning(std::string("window: cannot change full screen: ") + SDL_GetError());
        return;
    }
    fullScreen_ = on;
    RefreshSize();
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
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_F11 && e.key.repeat == 0) {
                SetFullScreen(!fullScreen_);
                return;  // the window's key, not the game's
            }
            break;
        default:
            break;
    }
    InputFromSdl(e);
    if (handler_ != nullptr) handler_(e);
}

bool Window::PollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) HandleEvent(e);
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

#pragma once
// Application-wide settings and state.

namespace kx {

class Application {
public:
    // Frames per second the window loop aims for; -1 or 0 means as fast as the display allows.
    static inline int targetFrameRate = -1;
    static inline bool multiTouchEnabled = true;
    // False: the engine holds still while the app has no focus or is paused (see Engine::SetFocus).
    static inline bool runInBackground = false;
    static bool isFocused() { return focused_; }
    static bool isPaused() { return paused_; }
    // Asks the window loop to end after this frame.
    static void Quit() { quitRequested_ = true; }
    static bool quitRequested() { return quitRequested_; }

private:
    friend class Engine;
    static inline bool focused_ = true;
    static inline bool paused_ = false;
    static inline bool quitRequested_ = false;
};

}  // namespace kx

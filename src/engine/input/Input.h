#pragma once
// The player's input as of the current frame (updated once, at the start of each frame).
//
// Touches unify every way to tap: real fingers, the left mouse button (one touch that follows the
// mouse), the Space key held down and a gamepad's A button (a touch held at the centre of the
// screen). Positions are pixels with the origin at the bottom-left corner (y up), like a phone
// screen. BackPressed() is the phone's back key: Escape, the Android back key, or a gamepad's B or
// Back button, in the frame it went down.
//
// A screen that moves a focus with the keys (a menu) takes Space and pad A for itself: while it
// holds them they are plain keys and press no touch, so they reach only the focused button. A
// screen without one (the run) keeps them as taps.
//
// Headless tests drive the same state through Input::Simulate (events apply at the next frame).
#include <cstdint>

#include "engine/core/Application.h"
#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace kx {

class Input {
public:
    // With false, a second finger is ignored while one touches (it is the engine-wide switch).
    static inline bool& multiTouchEnabled = Application::multiTouchEnabled;

    static int touchCount();
    // 0 .. touchCount() - 1, in the order the touches began; another index logs an error and
    // returns a cancelled touch with fingerId -1.
    static Touch GetTouch(int index);

    // Buttons 0 (left), 1 (right), 2 (middle); other buttons read as not pressed.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);  // went down this frame
    static bool GetMouseButtonUp(int button);    // went up this frame
    static Vector2 mousePosition();              // pixels, origin bottom-left
    static Vector2 mouseScrollDelta();           // wheel steps this frame; y > 0 away from the user

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool BackPressed();
    static bool anyKeyDown();  // a key, mouse button or touch went down this frame

    // Counted holds, one Hold/Release pair per screen; a Release without a Hold is ignored and
    // Engine::Reset forgets them. A key already down when the hold starts keeps its touch.
    static void HoldTapKeys();
    static void ReleaseTapKeys();
    static bool tapKeysHeld();

    // The screen in pixels; the keyboard and gamepad touches press at its centre. Set by the
    // window (SetInputScreenSize); 540 x 960 (the default window) until then.
    static int screenWidth();
    static int screenHeight();
    static void SetScreenSize(int widthPixels, int heightPixels);

    // Scripted input for tests and demos; applies at the start of the next frame.
    struct Simulate {
        static void TouchDown(int id, Vector2 pixels);
        static void TouchMove(int id, Vector2 pixels);
        static void TouchUp(int id, Vector2 pixels);
        static void TouchUp(int id);  // where the finger is
        static void TouchCancel(int id);
        static void MouseDown(int button, Vector2 pixels);
        static void MouseMove(Vector2 pixels);
        static void MouseUp(int button, Vector2 pixels);
        static void MouseWheel(Vector2 delta);
        static void KeyDown(KeyCode key);
        static void KeyUp(KeyCode key);
        static void FocusLost();
    };
};

}  // namespace kx

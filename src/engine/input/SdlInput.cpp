/*
 * Turns SDL events into calls on InputEvents, converting key codes, button numbers and coordinates
 * on the way. InputFromSdl is the entry point and picks a branch by event type; the helpers above
 * it do the mapping. Positions depend on the sizes last stored by SetInputScreenSize, so that call
 * must come first and again after each resize. Gamepad buttons take a longer path, through a table
 * recording what each pad holds, so that unplugging a pad or losing focus leaves no button stuck.
 * Both the sizes and the table are unsynchronised function statics, so calls must not overlap
 * across threads.
 */
#include "engine/input/SdlInput.h"

#include <SDL2/SDL.h>

#include <array>

#include "engine/core/Logger.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvents.h"

namespace kx {

namespace {

// These defaults apply until SetInputScreenSize succeeds for the first time. All four stay
// positive, which FromWindow relies on when it divides.
struct Screen {
    int windowWidth = 540, windowHeight = 960;
    int pixelWidth = 540, pixelHeight = 960;
};
Screen& Sc() {
    static Screen s;
    return s;
}

// Window coordinates (top-left origin) to pixels (bottom-left origin).
Vector2 FromWindow(float x, float y) {
    // With a 540x960 window drawn at 1080x1920 pixels both scales are 2, so window point (270,
    // 240) becomes (540, 1920 - 480) = (540, 1440).
    const Screen& s = Sc();
    const float sx = static_cast<float>(s.pixelWidth) / static_cast<float>(s.windowWidth);
    const float sy = static_cast<float>(s.pixelHeight) / static_cast<float>(s.windowHeight);
    return {x * sx, static_cast<float>(s.pixelHeight) - y * sy};
}

// Touch coordinates are 0..1 across the window.
Vector2 FromNormalized(float x, float y) {
    // At 540x960 pixels, (0.25, 0.25) becomes (135, 720): y is flipped before scaling. The window
    // size plays no part here.
    const Screen& s = Sc();
    return {x * static_cast<float>(s.pixelWidth), (1.0f - y) * static_cast<float>(s.pixelHeight)};
}

// Folds the device into the finger id, so the same finger id on two touch devices gives two
// different keys. The product is taken unsigned because it may wrap, and signed overflow would be
// undefined. Device 1 with finger 3 gives 1000003 ^ 3 = 1000000.
std::int64_t FingerKey(SDL_TouchID device, SDL_FingerID finger) {
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(device) * 1000003u) ^ static_cast<std::int64_t>(finger);
}

// The three range checks need A to Z, Alpha0 to Alpha9 and F1 to F12 to stay consecutive and in
// this order in KeyCode, as they are in SDL. SDLK_c is 2 past SDLK_a, so it becomes A + 2 = C.
// Reordering the enum would silently remap keys.
KeyCode FromSdlKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_RETURN:
        // The keypad's Enter counts as Return, so game code asks about one key only.
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_AC_BACK:
            return KeyCode::Back;
        // None tells InputFromSdl to drop the event.
        default:
            return KeyCode::None;
    }
}

KeyCode FromSdlButton(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            return KeyCode::GamepadA;
        case SDL_CONTROLLER_BUTTON_B:
            return KeyCode::GamepadB;
        case SDL_CONTROLLER_BUTTON_X:
            return KeyCode::GamepadX;
        case SDL_CONTROLLER_BUTTON_Y:
            return KeyCode::GamepadY;
        case SDL_CONTROLLER_BUTTON_BACK:
            return KeyCode::GamepadBack;
        case SDL_CONTROLLER_BUTTON_START:
            return KeyCode::GamepadStart;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return KeyCode::GamepadLeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return KeyCode::GamepadRightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return KeyCode::GamepadDpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return KeyCode::GamepadDpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return KeyCode::GamepadDpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return KeyCode::GamepadDpadRight;
        default:
            return KeyCode::None;
    }
}

// Buttons each pad holds, so that a pad pulled out releases them.
struct Pad {
    // -1 marks a slot no pad has claimed, though FindPad decides by `held` whether a slot may be
    // taken over.
    SDL_JoystickID id = -1;
    std::uint32_t held = 0;  // bit per SDL button
};
std::array<Pad, 8>& Pads() {
    static std::array<Pad, 8> pads;
    return pads;
}

// Looks for the pad's own slot first and, only if `create` is set, takes the first slot with
// nothing held. Such a slot may still carry another pad's id; that pad loses nothing and claims a
// slot again at its next press. Returns null when there is no match or all eight slots have
// buttons down.
Pad* FindPad(SDL_JoystickID id, bool create) {
    for (Pad& p : Pads())
        if (p.id == id) return &p;
    if (!create) return nullptr;
    for (Pad& p : Pads())
        if (p.held == 0) {
            p.id = id;
            return &p;
        }
    return nullptr;
}

// Records one press or release and forwards it only if it changes this pad's state.
void PadButton(SDL_JoystickID id, Uint8 button, bool down) {
    const KeyCode key = FromSdlButton(button);
    // The limit of 32 keeps the shift below within the width of the mask.
    if (key == KeyCode::None || button >= 32) return;
    // Only a press may claim a slot. A release from a pad without one has nothing to undo and ends
    // quietly below.
    Pad* pad = FindPad(id, down);
    const std::uint32_t bit = 1u << button;
    if (!pad) {
        if (down) Logger::Warning("Input: too many gamepads; a button press is dropped");
        return;
    }
    // A press of a button already held, or a release of one that is not, stops here, so each pad
    // sends presses and releases in strict alternation.
    if (down == ((pad->held & bit) != 0)) return;
    pad->held = down ? (pad->held | bit) : (pad->held & ~bit);
    InputEvents::PushKey(key, down);
}

// Sends a release for each button still held before the slot is freed. Going through PadButton
// clears the bits as it goes; resetting the slot first would lose the record of what to release.
void PadRemoved(SDL_JoystickID id) {
    Pad* pad = FindPad(id, false);
    if (!pad) return;
    for (Uint8 b = 0; b < 32; ++b)
        if (pad->held & (1u << b)) PadButton(id, b, false);
    pad->id = -1;
    pad->held = 0;
}

// SDL numbers the middle button 2 and the right one 3, while InputEvents gets right as 1 and
// middle as 2. Other buttons give -1, which the caller drops.
int MouseButton(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

}  // namespace

void SetInputScreenSize(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
    // A zero window size would make FromWindow divide by zero, so a bad set is refused whole and
    // neither Sc() nor Input sees part of it.
    if (windowWidth <= 0 || windowHeight <= 0 || pixelWidth <= 0 || pixelHeight <= 0) {
        Logger::Error("Input: screen sizes must be positive; the old ones stay");
        return;
    }
    Sc() = {windowWidth, windowHeight, pixelWidth, pixelHeight};
    // Input gets the pixel size, the same units as the positions pushed below.
    Input::SetScreenSize(pixelWidth, pixelHeight);
}

void InputFromSdl(const SDL_Event& e) {
    switch (e.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
            const std::int64_t key = FingerKey(e.tfinger.touchId, e.tfinger.fingerId);
            const Vector2 p = FromNormalized(e.tfinger.x, e.tfinger.y);
            if (e.type == SDL_FINGERDOWN)
                InputEvents::PushTouchDown(key, p);
            else if (e.type == SDL_FINGERMOTION)
                InputEvents::PushTouchMove(key, p);
            else
                InputEvents::PushTouchUp(key, p);
            return;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return;
            const int b = MouseButton(e.button.button);
            if (b < 0) return;
            InputEvents::PushMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN,
                                         FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            return;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            InputEvents::PushMouseMove(FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            return;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
            // A flipped wheel reports opposite signs, so both axes are negated: y = 1 is pushed as
            // -1.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            InputEvents::PushMouseWheel({flip * static_cast<float>(e.wheel.x), flip * static_cast<float>(e.wheel.y)});
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) return;
            const KeyCode k = FromSdlKey(e.key.keysym.sym);
            if (k != KeyCode::None) InputEvents::PushKey(k, e.type == SDL_KEYDOWN);
            return;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            PadButton(e.cbutton.which, e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
            return;
        case SDL_CONTROLLERDEVICEREMOVED:
            PadRemoved(e.cdevice.which);
            return;
        case SDL_WINDOWEVENT:
            // The masks are cleared without pushing releases, since PushFocusLost covers them. A
            // release that arrives later finds no held bit and is ignored by PadButton.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                InputEvents::PushFocusLost();
                for (Pad& p : Pads()) p = Pad{};  // the focus loss released everything
            }
            return;
        default:
            return;
    }
}

}  // namespace kx

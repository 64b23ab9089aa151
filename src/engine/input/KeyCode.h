#pragma once
// Keys and buttons the game can ask about (Input::GetKey). Gamepad buttons of every connected pad
// count as one set: a button is held while any pad holds it.
#include <cstdint>

namespace kx {

enum class KeyCode : std::uint8_t {
    None,
    Space, Escape, Return, Backspace, Tab, Delete,
    LeftArrow, RightArrow, UpArrow, DownArrow,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    Back,  // the phone's back key
    GamepadA, GamepadB, GamepadX, GamepadY, GamepadBack, GamepadStart,
    GamepadLeftShoulder, GamepadRightShoulder,
    GamepadDpadUp, GamepadDpadDown, GamepadDpadLeft, GamepadDpadRight,
    Count
};

inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Count);

}  // namespace kx

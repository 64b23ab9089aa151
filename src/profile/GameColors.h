#pragma once
// Colours of the box button states, as RRGGBBAA text.
#include <string_view>

#include "engine/core/Math.h"

class GameColors {
public:
    GameColors() = delete;
    static constexpr std::string_view Chest_ReadyToOpen = "FD9E29FF";
    static constexpr std::string_view Chest_ReadyToBuy = "4758AF87";
    static constexpr std::string_view Chest_InProgress = "4758AF87";
    static constexpr std::string_view Chest_Pressed = "FFFFFFAA";

    // Each channel 0..1. A text that is not eight hexadecimal digits reads as opaque white.
    static kx::Color getColorFromHexStr(std::string_view text);
};

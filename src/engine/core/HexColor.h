#pragma once
// Colours written as hexadecimal: 0xRRGGBB literals in code, "rrggbb" / "rrggbbaa" text in
// content files. Channels are 0..255 steps of 1/255; alpha is straight, in [0, 1].
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace kx {

// 0xRRGGBB (the top byte is ignored) with `alpha`.
inline Color Hex(unsigned rgb, float alpha = 1) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

// 0..15 for a hexadecimal digit of either case, -1 for anything else.
int HexDigit(char c);

// Six or eight hexadecimal digits, no '#' ("ff8800", "ff880080"); alpha 1 when there are six.
// Nothing for any other length or a character that is not a digit.
std::optional<Color> ParseHexColor(std::string_view digits);

// "#rrggbb" in lower case, channels clamped to [0, 1] and rounded; alpha is left out.
std::string HexColorText(Color c);

}  // namespace kx

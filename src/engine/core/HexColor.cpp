/*
 * Converts between hexadecimal colour text and float channels, two digits to a channel.
 */
#include "engine/core/HexColor.h"

#include <algorithm>
#include <cmath>

namespace kx {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<Color> ParseHexColor(std::string_view digits) {
    if (digits.size() != 6 && digits.size() != 8) return std::nullopt;
    float channels[4] = {0, 0, 0, 1};
    for (std::size_t k = 0; k < digits.size() / 2; ++k) {
        const int hi = HexDigit(digits[2 * k]), lo = HexDigit(digits[2 * k + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // For "ff8800" the green pair gives 8 * 16 + 8 = 136, stored as about 0.533; alpha keeps
        // its preset 1.
        channels[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color(channels[0], channels[1], channels[2], channels[3]);
}

std::string HexColorText(Color c) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out = "#";
    for (const float v : {c.r, c.g, c.b}) {
        // Clamping keeps both digit indices within the table. 0.5 gives 127.5, which rounds to 128
        // and is written as "80".
        const int byte = static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
        out += kDigits[byte >> 4];
        out += kDigits[byte & 15];
    }
    return out;
}

}  // namespace kx

/*
 * Reads eight-character colour text, giving opaque white on a wrong length or failed parse.
 */
#include "profile/GameColors.h"

#include "engine/core/HexColor.h"

kx::Color GameColors::getColorFromHexStr(std::string_view text) {
    const kx::Color white(1, 1, 1, 1);
    if (text.size() != 8) return white;
    return kx::ParseHexColor(text).value_or(white);
}

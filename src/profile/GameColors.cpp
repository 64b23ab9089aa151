#include "profile/GameColors.h"

#include <charconv>

kx::Color GameColors::getColorFromHexStr(std::string_view text) {
    if (text.size() != 8) return {1, 1, 1, 1};
    float channel[4];
    for (int i = 0; i < 4; ++i) {
        unsigned v = 0;
        const char* first = text.data() + 2 * i;
        auto [end, ec] = std::from_chars(first, first + 2, v, 16);
        if (ec != std::errc() || end != first + 2) return {1, 1, 1, 1};
        channel[i] = static_cast<float>(v) / 255.0f;
    }
    return {channel[0], channel[1], channel[2], channel[3]};
}

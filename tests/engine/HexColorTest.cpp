/*
 * Checks the conversions between hex text, integer literals and kx::Color. Parsing takes exactly
 * six or eight hex digits, reads a missing alpha as 1 and gives no colour for other input. Each
 * channel is its byte divided by 255, so 80 becomes 128 / 255.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/HexColor.h"

namespace {

TEST(HexColor, ParsesSixOrEightDigitsOfEitherCase) {
    struct Case {
        const char* text;
        std::optional<kx::Color> expected;
    };
    const Case cases[] = {
        {"ff8000", kx::Color(1, 128 / 255.0f, 0, 1)},
        {"FF800080", kx::Color(1, 128 / 255.0f, 0, 128 / 255.0f)},
        {"aBcDeF", kx::Color(0xAB / 255.0f, 0xCD / 255.0f, 0xEF / 255.0f, 1)},
        {"", std::nullopt},
        {"fff", std::nullopt},
        {"ff80001", std::nullopt},
        {"ff80g0", std::nullopt},
        {"#ff8000", std::nullopt},  // the caller strips the '#'
        {"+f8000", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(kx::ParseHexColor(c.text), c.expected) << c.text;
}

TEST(HexColor, LiteralsAndTextRoundTrip) {
    EXPECT_EQ(kx::Hex(0x3A2462, 0.5f), kx::Color(0x3A / 255.0f, 0x24 / 255.0f, 0x62 / 255.0f, 0.5f));
    EXPECT_EQ(kx::Hex(0xFF000000), kx::Color(0, 0, 0, 1));  // the top byte is not alpha
    EXPECT_EQ(kx::HexColorText(kx::Hex(0x3A2462)), "#3a2462");
    // 0.5 * 255 is 127.5, which rounds up to 128, hex 80.
    EXPECT_EQ(kx::HexColorText(kx::Color(2, -1, 0.5f, 0)), "#ff0080");  // clamped, rounded, alpha dropped
}

}  // namespace

#pragma once
// The desktop icon: the starter gun's side view, painted as the skin buttons paint it, on a
// rounded square of the menu sky. Made by the game itself (`kestrix icon`), as PNGs at the usual
// theme sizes and as an SVG drawn from the same side view, so the two always agree.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct GunModel;

class AppIcon {
public:
    // Pixels, square; the hicolor theme's fixed sizes.
    static constexpr std::array<int, 9> kSizes{16, 22, 24, 32, 48, 64, 128, 256, 512};
    static constexpr int kSvgSize = 512;  // the SVG's view box, in its own units

    // RGBA, bottom row first, size x size; straight alpha (0 outside the rounded square).
    static std::vector<std::uint8_t> Pixels(int size);
    // The same picture as a standalone SVG document.
    static std::string Svg();

    static const GunModel& Model();
    static std::string_view Look();
};

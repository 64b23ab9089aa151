// The desktop icon: every theme size is a rounded square with the gun on it, and the SVG draws
// the same gun in the same place as the pixels.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "guns/AppIcon.h"
#include "guns/GunModels.h"

namespace {

struct Rgba {
    int r, g, b, a;
};

Rgba At(const std::vector<std::uint8_t>& px, int size, int x, int yFromTop) {
    const std::size_t i = (static_cast<std::size_t>(size - 1 - yFromTop) * size + x) * 4;
    return {px[i], px[i + 1], px[i + 2], px[i + 3]};
}

// The backdrop is a light lilac; the gun's slate and its outline are far darker.
bool IsGun(const Rgba& p) { return p.a == 255 && p.r + p.g + p.b < 3 * 150; }

TEST(AppIcon, EverySizeIsARoundedSquareWithTheGunInIt) {
    for (const int size : AppIcon::kSizes) {
        SCOPED_TRACE(size);
        const std::vector<std::uint8_t> px = AppIcon::Pixels(size);
        ASSERT_EQ(px.size(), static_cast<std::size_t>(size) * size * 4);
        const int last = size - 1, mid = size / 2;
        for (const auto& [x, y] : {std::pair{0, 0}, {last, 0}, {0, last}, {last, last}})
            EXPECT_EQ(At(px, size, x, y).a, 0) << "corner " << x << "," << y;
        for (const auto& [x, y] : {std::pair{mid, 0}, {0, mid}, {last, mid}, {mid, last}}) {
            const Rgba edge = At(px, size, x, y);
            EXPECT_EQ(edge.a, 255) << "edge " << x << "," << y;
            EXPECT_FALSE(IsGun(edge)) << "the gun keeps clear of the edge at " << x << "," << y;
        }
        int gun = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) gun += IsGun(At(px, size, x, y));
        EXPECT_GT(gun, size * size / 8) << "too little of the gun shows";
    }
}

TEST(AppIcon, TheSvgDrawsEachPartWhereThePixelsHaveIt) {
    const std::string svg = AppIcon::Svg();
    ASSERT_EQ(svg.rfind("<svg ", 0), 0u);
    ASSERT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
    const std::vector<std::uint8_t> px = AppIcon::Pixels(AppIcon::kSvgSize);

    // The second group is the parts in their colours; its boxes and barrels are convex, so their
    // middles lie on the gun.
    const std::string fills = svg.substr(svg.rfind("<g>"));
    const std::regex polygon(R"re(<polygon points="([^"]+)")re"), point(R"re((-?[0-9.]+),(-?[0-9.]+))re");
    int parts = 0, checked = 0;
    for (auto it = std::sregex_iterator(fills.begin(), fills.end(), polygon); it != std::sregex_iterator(); ++it) {
        ++parts;
        const std::string pts = (*it)[1];
        float sx = 0, sy = 0;
        int n = 0;
        for (auto p = std::sregex_iterator(pts.begin(), pts.end(), point); p != std::sregex_iterator(); ++p, ++n) {
            const float x = std::stof((*p)[1]), y = std::stof((*p)[2]);
            EXPECT_TRUE(x >= 0 && x <= AppIcon::kSvgSize && y >= 0 && y <= AppIcon::kSvgSize) << pts;
            sx += x, sy += y;
        }
        if (n != 4) continue;  // free outlines may be concave
        ++checked;
        const int x = static_cast<int>(sx / 4), y = static_cast<int>(sy / 4);
        EXPECT_TRUE(IsGun(At(px, AppIcon::kSvgSize, x, y))) << "no gun in the pixels at " << x << "," << y;
    }
    int discs = 0;
    for (std::size_t at = fills.find("<circle"); at != std::string::npos; at = fills.find("<circle", at + 1)) ++discs;
    EXPECT_EQ(parts + discs, static_cast<int>(AppIcon::Model().parts.size()));
    EXPECT_GT(checked, 3);
}

}  // namespace

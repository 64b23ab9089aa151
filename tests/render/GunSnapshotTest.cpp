// The gun screen's share snapshot drawn for real, and its desktop save that never overwrites.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/services/config/Paths.h"
#include "guns/GunArt.h"
#include "guns/ShopScreenShot.h"
#include "level/Guns.h"
#include "profile/SnapshotFolder.h"
#include "render/GlFixture.h"
#include "support/TempDir.h"

namespace {

class GunSnapshot : public GlTest {};

std::vector<std::uint8_t> ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(GunSnapshot, DrawsTheGunAndSavesWithoutOverwriting) {
    Guns guns = Guns::Load(kx::Paths::assetsDir());
    GunArt::Make(guns);
    ShopScreenShot* shot = ShopScreenShot::Create(96, 22);

    // Before any capture the image is the texture's first content: black, at the target's size.
    std::shared_ptr<kx::Texture> blank = kx::Texture::FromPng(shot->EncodedScreenShot());
    ASSERT_TRUE(blank);
    EXPECT_EQ(blank->width(), 96);
    EXPECT_EQ(blank->GetPixel(48, 48), kx::Color(0, 0, 0, 1));

    // The card alone first (the model hidden), then the same picture with the gun in front.
    shot->Show(guns.guns[3], 2);
    shot->gunScreenshotMF->gameObject().SetActive(false);
    std::shared_ptr<kx::Texture> card = kx::Texture::FromPng(shot->TakeScreenShot());
    ASSERT_TRUE(card);
    shot->gunScreenshotMF->gameObject().SetActive(true);
    const std::vector<std::uint8_t> png = shot->TakeScreenShot();
    std::shared_ptr<kx::Texture> img = kx::Texture::FromPng(png);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width(), 96);
    EXPECT_EQ(img->height(), 96);

    const auto white = [](kx::Color c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; };
    const auto ink = [](kx::Color c) { return c.r + c.g + c.b < 1.5f; };  // the sky there sums to 2.3
    // The frame runs round the card a few pixels in from every edge.
    for (const auto& [x, y] : {std::pair{3, 48}, std::pair{92, 48}, std::pair{48, 3}, std::pair{48, 92}}) {
        bool line = false;
        for (int d = -1; d <= 1; ++d)
            line = line || white(card->GetPixel(x + (x == 48 ? 0 : d), y + (y == 48 ? 0 : d)));
        EXPECT_TRUE(line) << "frame at " << x << "," << y;
    }
    // The title: white letters ringed with ink in the top band, and nothing like it mid-card.
    int letters = 0, rings = 0, middle = 0;
    for (int y = 0; y < 96; ++y)
        for (int x = 8; x < 88; ++x) {
            const kx::Color c = card->GetPixel(x, y);
            const bool top = y > static_cast<int>(0.8f * 96) && y < static_cast<int>(0.95f * 96);
            if (top) letters += white(c), rings += ink(c);
            if (y > 30 && y < 66) middle += white(c) || ink(c);
        }
    EXPECT_GT(letters, 20);
    EXPECT_GT(rings, 10);
    EXPECT_EQ(middle, 0);

    int gunPixels = 0;
    std::set<std::tuple<int, int, int>> colours;
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x) {
            const kx::Color c = img->GetPixel(x, y);
            if (glm::distance(glm::vec3(c), glm::vec3(card->GetPixel(x, y))) > 0.1f) {
                ++gunPixels;
                colours.insert({int(c.r * 16), int(c.g * 16), int(c.b * 16)});
            }
        }
    EXPECT_GT(gunPixels, 96 * 96 / 30);  // the gun is there, over the card
    EXPECT_GT(colours.size(), 8u);       // and shaded, not a flat shape

    TempDir dir;
    const std::filesystem::path folder = dir / "Kestrix";
    std::string error;
    const std::filesystem::path first = SnapshotFolder::Save(png, folder, "Shotgun-skin2", 1700000000, error);
    ASSERT_FALSE(first.empty()) << error;
    const std::filesystem::path second =
        SnapshotFolder::Save(blank->EncodeToPNG(), folder, "Shotgun-skin2", 1700000000, error);
    ASSERT_FALSE(second.empty()) << error;
    EXPECT_NE(first, second);
    EXPECT_EQ(ReadAll(first), png);
    EXPECT_EQ(ReadAll(second), blank->EncodeToPNG());
    EXPECT_NE(first.filename().string().find("Kestrix-Shotgun-skin2-"), std::string::npos);

    // A folder that cannot be made is an error, not a silent success.
    const std::filesystem::path blocked = dir / "file";
    std::ofstream(blocked) << "x";
    EXPECT_TRUE(SnapshotFolder::Save(png, blocked / "Kestrix", "x", 0, error).empty());
    EXPECT_FALSE(error.empty());
}

}  // namespace

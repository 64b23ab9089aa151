// The gun screen's share snapshot drawn for real, and its desktop save that never overwrites.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <set>
#include <tuple>
#include <vector>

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

    shot->Show(guns.guns[3], 2);
    const std::vector<std::uint8_t> png = shot->TakeScreenShot();
    std::shared_ptr<kx::Texture> img = kx::Texture::FromPng(png);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width(), 96);
    EXPECT_EQ(img->height(), 96);
    const kx::Color backdrop = img->GetPixel(0, 0);
    int gunPixels = 0;
    std::set<std::tuple<int, int, int>> colours;
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x) {
            const kx::Color c = img->GetPixel(x, y);
            if (glm::distance(glm::vec3(c), glm::vec3(backdrop)) > 0.1f) ++gunPixels;
            colours.insert({int(c.r * 16), int(c.g * 16), int(c.b * 16)});
        }
    EXPECT_GT(gunPixels, 96 * 96 / 30);  // the gun is there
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

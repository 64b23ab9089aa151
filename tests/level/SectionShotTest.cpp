// The section screenshot tool: it renders a shipped section offscreen with the game's templates,
// so the picture shows the section's pads and coins in their fixed colours on the room scheme;
// bad input gets status 2 and one line.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "app/cli/ContentCommands.h"
#include "engine/render/Texture.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
const fs::path kAssets = KESTRIX_ASSETS_DIR;

int CountNear(const kx::Texture& t, kx::Color target, float tol) {
    int n = 0;
    for (int y = 0; y < t.height(); ++y) {
        for (int x = 0; x < t.width(); ++x) {
            const kx::Color c = t.GetPixel(x, y);
            if (std::fabs(c.r - target.r) < tol && std::fabs(c.g - target.g) < tol && std::fabs(c.b - target.b) < tol)
                ++n;
        }
    }
    return n;
}

TEST(SectionShot, RendersTheSectionInTheShaft) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    kx::Engine::Reset();
    TempDir dir;
    std::ostringstream out, err;
    const std::string png = (dir / "shot.png").string();
    // room_1_01: seven coins and one pad in an open room.
    const int code = kestrix::RunContentCommand(
        {"section", (kAssets / "sections/room_1_01.json").string(), "--screenshot", png, "--scheme", "2"}, out, err);
    if (code == 1 && !fs::exists(png)) GTEST_SKIP() << "no offscreen window: " << err.str();
    ASSERT_EQ(code, 0) << err.str();
    const auto shot = kx::Texture::LoadPng(png);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->width(), 540);
    EXPECT_EQ(shot->height(), 960);
    // The pad's magenta (lit or mid band) and the coins' gold stand out on the sky scheme.
    const int pad = CountNear(*shot, {0.92f, 0.25f, 0.56f, 1}, 0.12f);
    const int gold = CountNear(*shot, {1.0f, 0.76f, 0.18f, 1}, 0.12f);
    EXPECT_GT(pad, 200) << "pad pixels";
    EXPECT_GT(gold, 200) << "coin pixels";
    EXPECT_EQ(out.str(), "");
    kx::Engine::Reset();
}

TEST(SectionShot, BadInputGivesStatusTwoAndOneLine) {
    const std::string map = (kAssets / "sections/room_1_01.json").string();
    struct Case {
        std::vector<std::string> args;
        const char* fragment;
    } cases[] = {
        {{"section", map, "--scheme", "3"}, "usage"},  // options need --screenshot
        {{"section", map, "--screenshot", "/tmp/x.png", "--scheme", "8"}, "usage"},
        {{"section", map, "--screenshot", "/tmp/x.png", "--frames", "0"}, "usage"},
        {{"section", map, "--screenshot"}, "usage"},
        {{"section", "/nowhere/r_1_1.json", "--screenshot", "/tmp/x.png"}, "no such file"},
        {{"section", map, "--screenshot", "/tmp/x.png", "--assets", "/nowhere"}, "sections.json: no such file"},
    };
    for (const Case& k : cases) {
        std::ostringstream out, err;
        const std::vector<std::string_view> args(k.args.begin(), k.args.end());
        EXPECT_EQ(kestrix::RunContentCommand(args, out, err), 2) << k.fragment;
        const std::string line = err.str();
        EXPECT_NE(line.find(k.fragment), std::string::npos) << line;
        EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
    }
}

}  // namespace

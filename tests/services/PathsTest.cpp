#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/services/config/Paths.h"
#include "support/TempDir.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

// An installed game's tree: <prefix>/bin/kestrix and, when `content`, <prefix>/share/kestrix/config/.
fs::path Tree(const TempDir& dir, const std::string& prefix, bool content) {
    const fs::path root = dir / prefix;
    fs::create_directories(root / "bin");
    std::ofstream(root / "bin" / "kestrix") << "";
    if (content) fs::create_directories(root / "share" / "kestrix" / "config");
    return root;
}

TEST(Paths, InstalledContentIsFoundBesideTheBinaryOnly) {
    TempDir dir;
    const fs::path installed = Tree(dir, "usr", true);
    const fs::path bare = Tree(dir, "build", false);
    // A share/kestrix without config/ is someone else's folder, not our content.
    fs::create_directories(dir / "half" / "bin");
    fs::create_directories(dir / "half" / "share" / "kestrix" / "sections");

    EXPECT_EQ(Paths::InstalledAssetsDir(installed / "bin" / "kestrix"), installed / "share" / "kestrix");
    EXPECT_EQ(Paths::InstalledAssetsDir(installed / "bin" / "." / "kestrix"), installed / "share" / "kestrix");
    EXPECT_TRUE(Paths::InstalledAssetsDir(bare / "bin" / "kestrix").empty());
    EXPECT_TRUE(Paths::InstalledAssetsDir(dir / "half" / "bin" / "kestrix").empty());
    EXPECT_TRUE(Paths::InstalledAssetsDir({}).empty());
}

TEST(Paths, AnExplicitFolderWinsAndEmptyRestoresTheDefault) {
    const fs::path before = Paths::assetsDir();
    Paths::SetAssetsDir("/somewhere/else");
    EXPECT_EQ(Paths::assetsDir(), fs::path("/somewhere/else"));
    Paths::SetAssetsDir({});
    EXPECT_EQ(Paths::assetsDir(), before);
    // The test binary has no share/ beside it: a developer build reads the source tree.
    EXPECT_TRUE(fs::is_regular_file(before / "config" / "sections.json")) << before;
    EXPECT_FALSE(Paths::ExecutablePath().empty());
}

}  // namespace
}  // namespace kx

// The per-test folder of the store tests leaves nothing behind, parameterised tests included.
#include <gtest/gtest.h>

#include <filesystem>

#include "store/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Parameterised, so the test's name holds a '/': it once made a nested folder and removed only the inner one.
class TempFolderCleanUp : public ::testing::TestWithParam<int> {};

TEST_P(TempFolderCleanUp, IsOneFolderInTheTempDirectoryAndGoesWithItsFiles) {
    fs::path made;
    {
        kx::test::TempFolder folder;
        made = folder.path();
        ASSERT_TRUE(fs::is_directory(made));
        EXPECT_TRUE(fs::equivalent(made.parent_path(), fs::temp_directory_path())) << made;
        kx::test::WriteBytes(folder / "f.db", "bytes");
    }
    EXPECT_FALSE(fs::exists(made)) << made;
}

INSTANTIATE_TEST_SUITE_P(Cases, TempFolderCleanUp, ::testing::Values(0));

}  // namespace

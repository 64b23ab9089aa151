// The prefs tool reads and writes the store the way the game does.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli/PrefsCommand.h"
#include "engine/services/config/Paths.h"
#include "profile/SPrefs.h"
#include "support/TempDir.h"

namespace {

// Each test runs the prefs command in process on its own temporary data directory and checks the
// exit code and both streams: 0 for done, 1 for a value that could not be read or stored, 2 for
// wrong usage.
class PrefsTool : public ::testing::Test {
protected:
    TempDir dir;
    std::ostringstream out, err;
    // The store is closed here, while the directory still exists: dir is a member and goes only
    // after TearDown.
    void TearDown() override {
        SPrefs::Close();
        kx::Paths::SetDataDir({});
    }
    // Clears both streams first, so out and err hold the last call's text only.
    int Run(std::vector<std::string> words) {
        out.str("");
        err.str("");
        std::vector<std::string> all = {"--data-dir", dir.path().string()};
        all.insert(all.end(), words.begin(), words.end());
        // The views point into all, which must therefore outlive the call.
        const std::vector<std::string_view> args(all.begin(), all.end());
        return kestrix::RunPrefsCommand(args, out, err);
    }
};

TEST_F(PrefsTool, WritesSealedValuesAndSeesAHandEditAsAbsent) {
    EXPECT_EQ(Run({"set", "kgcc", "int", "1250"}), 0);
    EXPECT_EQ(Run({"get", "kgcc", "int"}), 0);
    EXPECT_EQ(out.str(), "1250\n");
    EXPECT_EQ(Run({"set", "kglist", "int-array", "[3,4]"}), 0);
    EXPECT_EQ(Run({"get", "kglist", "int-array"}), 0);
    EXPECT_EQ(out.str(), "[3,4]\n");

    // put-raw stores the text unsealed. get-raw returns it as it stands, while get answers 1, just
    // as it does for a deleted key.
    EXPECT_EQ(Run({"put-raw", "kgcc", "500"}), 0);
    EXPECT_EQ(Run({"get-raw", "kgcc"}), 0);
    EXPECT_EQ(out.str(), "500\n");
    EXPECT_EQ(Run({"get", "kgcc", "int"}), 1) << "a plain value does not open";

    EXPECT_EQ(Run({"delete", "kglist"}), 0);
    EXPECT_EQ(Run({"get", "kglist", "int-array"}), 1);
}

TEST_F(PrefsTool, ExitCodesAndMessagesSayWhatHappened) {
    std::ofstream(dir / "prefs.db", std::ios::binary) << std::string(3000, 'z');
    EXPECT_EQ(Run({"set", "name", "string", "Ada"}), 0) << "stored, on a fresh file";
    EXPECT_NE(err.str().find("kept it as"), std::string::npos) << err.str();

    // The byte 0xff cannot occur in UTF-8, so the write is refused and Ada must survive it.
    EXPECT_EQ(Run({"set", "name", "string", "bad \xff"}), 1);
    EXPECT_NE(err.str().find("UTF-8"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("not saved"), std::string::npos) << err.str();
    EXPECT_EQ(Run({"get", "name", "string"}), 0);
    EXPECT_EQ(out.str(), "Ada\n") << "the old value stays";

    EXPECT_EQ(Run({"seal", "bad \xff"}), 1);
    EXPECT_NE(err.str().find("UTF-8"), std::string::npos) << err.str();
    EXPECT_EQ(err.str().find("no cipher"), std::string::npos) << err.str();
    EXPECT_TRUE(out.str().empty());
}

TEST_F(PrefsTool, UsageFaultsExitWithTwo) {
    // In order: no command, no type, an unknown type, a value that is no integer, an unknown
    // command.
    for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
             {}, {"get", "k"}, {"get", "k", "colour"}, {"set", "k", "int", "many"}, {"frobnicate"}}) {
        EXPECT_EQ(Run(words), 2) << (words.empty() ? "" : words[0]);
        EXPECT_FALSE(err.str().empty());
    }
}

}  // namespace

// The sealed preference store: encodings, sealing, and what a hand edit does.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Logger.h"
#include "profile/SPrefs.h"
#include "support/TempDir.h"

namespace {

// Writes through the typed setters and compares the typed reads with the stored text, seen through
// GetRaw() and decrypt(). Typed values are sealed as text, while keys and the "Easy" arrays stay
// plain. The store is static, so each test opens it on a file in its own temporary folder and
// closes it before that folder goes. Relaunch() closes and reopens the same file, so a value read
// afterwards must have come from disk.
class SPrefsTest : public ::testing::Test {
protected:
    TempDir dir;
    void SetUp() override { ASSERT_TRUE(SPrefs::Open(dir / "prefs.db")); }
    void TearDown() override { SPrefs::Close(); }
    void Relaunch() {
        SPrefs::Close();
        ASSERT_TRUE(SPrefs::Open(dir / "prefs.db"));
    }
};

TEST_F(SPrefsTest, ABoolIsSealedAsTwentyFourCharactersAndSurvivesARelaunch) {
    SPrefs::SetBool("kgsm", true);
    const auto raw = SPrefs::GetRaw("kgsm");
    ASSERT_TRUE(raw);
    // "True" is 8 bytes of UTF-16, so two DES blocks, so 24 Base64 characters.
    EXPECT_EQ(raw->size(), 24u);
    // Holds only because sealing is deterministic: the same text gives the same sealed characters
    // each time. A random salt or start vector would break this comparison.
    EXPECT_EQ(*raw, SPrefs::encrypt("True"));
    EXPECT_EQ(SPrefs::decrypt(*raw), "True");
    Relaunch();
    EXPECT_TRUE(SPrefs::GetBool("kgsm", false));
}

TEST_F(SPrefsTest, TypedValuesReadBackAndFaultsReadTheirDefault) {
    SPrefs::SetInt("coins", -1250);
    SPrefs::SetFloat("music", 41.25f);
    SPrefs::SetString("name", "Zoë \u2019");
    EXPECT_EQ(SPrefs::GetInt("coins"), -1250);
    EXPECT_FLOAT_EQ(SPrefs::GetFloat("music"), 41.25f);
    EXPECT_EQ(SPrefs::GetString("name"), "Zoë \u2019");

    // A hand edit in plain text, garbage, a truncated sealed value, a sealed non-number.
    const std::string sealedWord = SPrefs::encrypt("many");
    // Each text fails at a different step. "500" looks like a number but was never sealed, and
    // "%%%" is not Base64. "12" seals to one block, 12 characters, so cutting it to 10 leaves an
    // incomplete Base64 group. The last one unseals well, but "many" is not a number.
    for (const std::string& raw :
         {std::string("500"), std::string("%%%"), SPrefs::encrypt("12").substr(0, 10), sealedWord}) {
        // SetRaw() skips the sealing; SetString() would turn these into valid sealed texts.
        SPrefs::SetRaw("kgcc", raw);
        EXPECT_EQ(SPrefs::GetInt("kgcc", 7), 7) << raw;
        EXPECT_EQ(SPrefs::GetRaw("kgcc"), raw) << "a failed read leaves the stored text alone";
    }
    EXPECT_EQ(SPrefs::GetInt("absent"), 0);
    EXPECT_EQ(SPrefs::GetString("absent", "dflt"), "dflt");
}

TEST_F(SPrefsTest, TextThatCannotBeSealedLeavesTheOldValueAndReportsIt) {
    ASSERT_TRUE(SPrefs::SetString("name", "Ada"));
    kx::LogCapture log;
    // None of these is valid UTF-8, so they have no UTF-16 form to seal: a byte that never occurs,
    // a two-byte character cut after its first byte, and an encoded lone surrogate.
    for (const std::string& bad : {std::string("\xff"), std::string("ok then \xc3"), std::string("\xed\xa0\x80")}) {
        EXPECT_FALSE(SPrefs::SetString("name", bad));
        // One bad element refuses the whole list, so "fine" must not replace "Ada" either.
        EXPECT_FALSE(SPrefs::SetStringArray("name", {"fine", bad}));
    }
    EXPECT_EQ(SPrefs::GetString("name"), "Ada");
    EXPECT_TRUE(log.Contains("'name' was not saved"));
}

TEST_F(SPrefsTest, BoolsReadAnyLetterCaseAndSurroundingSpace) {
    for (const char* text : {"true", " TRUE ", "True"}) {
        SPrefs::SetString("b", text);
        EXPECT_TRUE(SPrefs::GetBool("b", false)) << text;
    }
    SPrefs::SetString("b", "yes");
    // "yes" is not a recognised bool, so the caller's default decides; asking with both defaults
    // proves it.
    EXPECT_TRUE(SPrefs::GetBool("b", true));
    EXPECT_FALSE(SPrefs::GetBool("b", false));
}

TEST_F(SPrefsTest, ListEncodings) {
    SPrefs::SetStringArray("s", {"a", "b c", ""});
    // The closing separator stands for the empty third element; without it the list would read
    // back with two.
    EXPECT_EQ(SPrefs::decrypt(*SPrefs::GetRaw("s")), "a;b c;");
    EXPECT_EQ(SPrefs::GetStringArray("s"), (std::vector<std::string>{"a", "b c", ""}));
    SPrefs::SetStringArray("s", {});
    // An empty list does not survive the round trip: it comes back as one empty string.
    EXPECT_EQ(SPrefs::GetStringArray("s"), (std::vector<std::string>{""}));
    EXPECT_EQ(SPrefs::GetStringArray("absent"), (std::vector<std::string>{"0"}));

    SPrefs::SetIntArray("i", {3, -1, 40});
    EXPECT_EQ(SPrefs::GetIntArray("i", "0"), (std::vector<int>{3, -1, 40}));
    SPrefs::SetIntArray("i", {});
    EXPECT_EQ(SPrefs::GetIntArray("i", "1,1,0"), (std::vector<int>{1, 1, 0})) << "the empty text holds no integer";
    // A stored text without integers falls back to the default, but a default without integers has
    // nothing behind it and throws.
    EXPECT_THROW(SPrefs::GetIntArray("absent", ""), std::invalid_argument);

    SPrefs::SetListIntArray("l", {{1, 2}, {}, {3}});
    // Bars part the inner lists and commas their numbers, so the empty middle list shows as two
    // bars in a row.
    EXPECT_EQ(SPrefs::decrypt(*SPrefs::GetRaw("l")), "1,2||3");
    EXPECT_EQ(SPrefs::GetListIntArray("l", ""), (std::vector<std::vector<int>>{{1, 2}, {}, {3}}));
    SPrefs::SetListIntArray("l", {{}});
    // Unlike the flat int array, an empty stored text here means no lists at all, and the default
    // "9" is not used.
    EXPECT_TRUE(SPrefs::GetListIntArray("l", "9").empty());
    EXPECT_EQ(SPrefs::GetListIntArray("absent", "5|6,7"), (std::vector<std::vector<int>>{{5}, {6, 7}}));
}

TEST_F(SPrefsTest, EasyArraysAreStoredInTheClear) {
    EXPECT_TRUE(SPrefs::GetStringArrayEasy("e").empty());
    EXPECT_EQ(SPrefs::GetStringArrayEasy("e", "x;y"), (std::vector<std::string>{"x", "y"}));
    SPrefs::SetStringArrayEasy("e", {"1", "0", "1"});
    EXPECT_EQ(SPrefs::GetRaw("e"), "1;0;1");
    SPrefs::SetStringArrayEasy("e", {});
    // A stored empty list gives one empty string, whereas the absent key above gave no elements,
    // so callers can tell the two apart.
    EXPECT_EQ(SPrefs::GetStringArrayEasy("e"), (std::vector<std::string>{""}));
}

TEST_F(SPrefsTest, KeysAreKeptPlainAndCanBeDeleted) {
    SPrefs::SetInt("kgcc", 5);
    // The second key is still there after DeleteKey() takes the first, so DeleteAll() has
    // something to remove.
    SPrefs::SetInt("kngcl", 2);
    EXPECT_TRUE(SPrefs::HasKey("kgcc"));
    SPrefs::DeleteKey("kgcc");
    EXPECT_FALSE(SPrefs::HasKey("kgcc"));
    SPrefs::DeleteAll();
    EXPECT_FALSE(SPrefs::HasKey("kngcl"));
}

}  // namespace

// Remote settings: built-in defaults, remote overrides, and remote values that do not read.
#include <gtest/gtest.h>

#include "engine/core/Logger.h"
#include "engine/services/config/RemoteConfig.h"
#include "profile/GameColors.h"
#include "profile/RSettings.h"

namespace {

// Checks how a settings read picks its value: the remote text if it reads, else the default, else
// zero or an empty list. RSettings is static, so the fixture resets it on both sides of each test.
// Serve() hands it the address of the fixture's own RemoteConfig, which must outlive its use;
// TearDown() runs before that member is destroyed. A test that never calls Serve() sees defaults
// alone.
class RSettingsTest : public ::testing::Test {
protected:
    kx::RemoteConfig remote;
    void SetUp() override { RSettings::Reset(); }
    void TearDown() override { RSettings::Reset(); }
    void Serve(const char* json) {
        remote = kx::RemoteConfig::FromString(json, "test remote");
        RSettings::SetService(&remote);
    }
};

TEST_F(RSettingsTest, AnEmptyServiceGivesTheBuiltInDefaults) {
    EXPECT_EQ(RSettings::GetInt("ReviveCost"), 50);
    EXPECT_EQ(RSettings::GetIntArray("FreeChestRaw"), (std::vector<int>{2, 1, 1, 1, 1, 1}));
    EXPECT_EQ(RSettings::GetString("Tommy_SKINS"), "coins_300,coins_500,coins_500,video_8,video_8,chest");
    EXPECT_EQ(RSettings::GetString("MaxVolcano_GUN"), "15,30,0.075");
    const auto box = RSettings::GetIntArray("FreeChestRaw");
    // Shows how an index past the end wraps: six entries, so 6 % 6 = 0 picks the first entry, 2.
    EXPECT_EQ(box[6 % box.size()], 2) << "the seventh free box is a skin box again";
    EXPECT_EQ(RSettings::GetInt("NoSuchKey"), 0);
}

TEST_F(RSettingsTest, RemoteValuesReplaceDefaults) {
    Serve(R"({"ReviveCost": 80, "FreeGiftAmmount": "10,20", "tm.UseServerTime": 0, "Speed": 2.5,
              "list": "a  b c", "nums": "4 x 6"})");
    // The default is set after the remote value and disagrees with it, so a false result shows
    // that the remote 0 wins whatever the order.
    RSettings::SetDefault("tm.UseServerTime", true);
    EXPECT_EQ(RSettings::GetInt("ReviveCost"), 80);
    EXPECT_EQ(RSettings::GetIntArray("FreeGiftAmmount"), (std::vector<int>{10, 20}));
    EXPECT_FALSE(RSettings::GetBool("tm.UseServerTime"));
    EXPECT_FLOAT_EQ(RSettings::GetFloat("Speed"), 2.5f);
    EXPECT_EQ(RSettings::GetStringsArray("list"), (std::vector<std::string>{"a", "", "b", "c"}));

    struct Case {
        int index;
        bool clamp;
        int expected;
    };
    // In "4 x 6" the unreadable middle entry does not spoil its neighbours. Index 5 is past the
    // end: 0 without clamping, the last entry 6 with it. Index -3 gives the first entry even
    // without clamping.
    for (const Case c : {Case{0, false, 4}, Case{2, false, 6}, Case{5, false, 0}, Case{5, true, 6}, Case{-3, false, 4}})
        EXPECT_EQ(RSettings::GetInt("nums", c.index, c.clamp), c.expected) << c.index;
}

TEST_F(RSettingsTest, DefaultsConvertBetweenTypesAndEmptyTextsAreNull) {
    RSettings::SetDefault("asFloat", 3.9f);
    RSettings::SetDefault("asText", "12");
    RSettings::SetDefault("flag", "TRUE");
    RSettings::SetDefault("empty", "");
    EXPECT_EQ(RSettings::GetInt("asFloat"), 3);
    EXPECT_EQ(RSettings::GetInt("asText"), 12);
    EXPECT_FLOAT_EQ(RSettings::GetFloat("asText"), 12.0f);
    EXPECT_TRUE(RSettings::GetBool("flag"));
    EXPECT_FALSE(RSettings::GetBool("tm.nothing"));
    EXPECT_FALSE(RSettings::GetStringsArray("empty").has_value());
    EXPECT_TRUE(RSettings::GetBool("asText"));
}

TEST_F(RSettingsTest, UnreadableRemoteTextFallsBackWithAWarningAndDoubleDefaultsKeepTheFirst) {
    Serve(R"({"ReviveCost": "lots", "StarGiftAmmount": "50,x", "nums": "1 two"})");
    // Capture starts after Serve(), so the three lines counted below come from the three reads,
    // one warning each.
    kx::LogCapture log;
    EXPECT_EQ(RSettings::GetInt("ReviveCost"), 50);
    // One bad entry rejects the whole remote list: the 50 that did read is not mixed with the
    // default entries.
    EXPECT_EQ(RSettings::GetIntArray("StarGiftAmmount"), (std::vector<int>{50, 75, 100}));
    EXPECT_EQ(RSettings::GetInt("nums", 1, false), 0);
    EXPECT_TRUE(log.Contains("'ReviveCost' = 'lots' is not a whole number"));
    EXPECT_EQ(log.Lines().size(), 3u);

    log.Clear();
    RSettings::SetDefault("ReviveCost", 99);
    EXPECT_TRUE(log.Contains("already has a default"));
    // With the service gone the 50 can only be the default, which shows that the refused 99 did
    // not replace it.
    RSettings::SetService(nullptr);
    EXPECT_EQ(RSettings::GetInt("ReviveCost"), 50);
    EXPECT_TRUE(RSettings::GetIntArray("NoList").empty());
}

TEST(GameColorsTest, HexTextsReadAsChannels) {
    const kx::Color c = GameColors::getColorFromHexStr(GameColors::Chest_ReadyToOpen);
    EXPECT_FLOAT_EQ(c.r, 253 / 255.0f);
    EXPECT_FLOAT_EQ(c.g, 158 / 255.0f);
    EXPECT_FLOAT_EQ(c.b, 41 / 255.0f);
    EXPECT_FLOAT_EQ(c.a, 1.0f);
    // Text that is not a colour gives opaque white instead of an error.
    EXPECT_EQ(GameColors::getColorFromHexStr("zz"), kx::Color(1, 1, 1, 1));
}

}  // namespace

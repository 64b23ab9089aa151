// The ad identifiers file: the shipped one is usable; a broken one is refused with a reason that
// names the file and, for bad JSON, the place.
#include <gtest/gtest.h>

#include <string>

#include "ads/AdSettings.h"
#include "engine/core/Logger.h"

namespace {

// As long as a key must be, so each case below that uses it whole can fail only for the fault it
// is named after.
const std::string kKey(86, 'a');

TEST(AdSettings, TheShippedFileIsWellFormed) {
    std::string error;
    // The folder and the path are joined as adjacent string literals, so the build must define the
    // macro as a quoted string.
    const auto settings = CV::AdSettings::Load(KESTRIX_ASSETS_DIR "/config/ads.json", &error);
    ASSERT_TRUE(settings) << error;
    EXPECT_EQ(settings->Problem(), "");
}

struct BrokenCase {
    // Becomes the last part of the test's name, so it must be unique and hold just letters, digits
    // or underscores.
    const char* name;
    std::string json;
    const char* reason;  // a fragment of the error
};

class BrokenSettings : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenSettings, AreRefusedWithAReasonNamingTheFile) {
    // Must exist before Parse runs, because the reason is expected both in `error` and in the log.
    kx::LogCapture log;
    std::string error;
    EXPECT_FALSE(CV::AdSettings::Parse(GetParam().json, "config/ads.json", &error));
    EXPECT_NE(error.find("'config/ads.json'"), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
    EXPECT_TRUE(log.Contains(error)) << "the reason is also logged";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenSettings,
    ::testing::Values(BrokenCase{"MissingComma",
                                 "{\n  \"sdkKey\": \"" + kKey + "\"\n  \"rewardAdId\": \"0011223344556677\"\n}",
                                 "at line 3, column 14"},  // the end of the token that should have been a comma
                      BrokenCase{"Truncated", "{\n  \"sdkKey\": \"abc", "at line 2, column 17"},
                      BrokenCase{"NotAnObject", "[1, 2]", "must hold one JSON object, found array"},
                      BrokenCase{"MissingAdId", "{\"sdkKey\": \"" + kKey + "\"}", "\"rewardAdId\" is missing"},
                      BrokenCase{"NumberForAString", "{\"sdkKey\": \"" + kKey + "\", \"rewardAdId\": 12}",
                                 "\"rewardAdId\" must be a string, found number"},
                      BrokenCase{"ShortKey", "{\"sdkKey\": \"abc\", \"rewardAdId\": \"0011223344556677\"}",
                                 "\"sdkKey\" must be 86 characters"},
                      BrokenCase{"KeyWithABadCharacter",
                                 "{\"sdkKey\": \"" + kKey.substr(1) + "+\", \"rewardAdId\": \"0011223344556677\"}",
                                 "\"sdkKey\" must be 86 characters of letters, digits"},
                      BrokenCase{"UpperCaseAdId",
                                 "{\"sdkKey\": \"" + kKey + "\", \"rewardAdId\": \"00112233445566FF\"}",
                                 "\"rewardAdId\" must be 16 lower-case hexadecimal digits"},
                      BrokenCase{"LongAdId", "{\"sdkKey\": \"" + kKey + "\", \"rewardAdId\": \"00112233445566770\"}",
                                 "\"rewardAdId\" must be 16"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AdSettings, AMissingFileIsNamedAndUnknownKeysOnlyWarn) {
    kx::LogCapture log;
    std::string error;
    EXPECT_FALSE(CV::AdSettings::Load("/nonexistent/kestrix/ads.json", &error));
    EXPECT_NE(error.find("'/nonexistent/kestrix/ads.json'"), std::string::npos) << error;

    // The extra key differs from the real one in the case of its last letter. Keys are matched
    // exactly, so it neither replaces the good value nor fails for being a number. This call also
    // leaves out the error argument, which is optional.
    const auto settings = CV::AdSettings::Parse(
        "{\"sdkKey\": \"" + kKey + "\", \"rewardAdId\": \"0011223344556677\", \"rewardAdID\": 1}", "ads.json");
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->rewardAdId, "0011223344556677");
    EXPECT_TRUE(log.Contains("unknown key \"rewardAdID\" ignored"));
}

}  // namespace

/*
 * Checks how JSON text becomes typed lookups: text is loaded from a string with a label or from a
 * path, then queried through getters that return an optional. The in-memory getter tests share one
 * JSON constant, while the file tests write their own input into a temporary folder through a
 * fixture. A failed load is expected to show as a config of size zero plus a line in the log, so
 * the capture is created before the config that might write to it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Logger.h"
#include "engine/services/config/RemoteConfig.h"
#include "support/TempDir.h"

namespace kx {
namespace {

// Values sit on the borders between types: 2147483647 is the largest int and "past" is one more,
// 5.0 and 1e3 are whole numbers written as fractions, and 1e39 is beyond the largest float, about
// 3.4e38.
constexpr std::string_view kConfig = R"({
  "lives": 3, "neg": -7, "whole": 5.0, "exp": 1e3, "half": 2.5,
  "intMax": 2147483647, "past": 2147483648, "unsigned": 18446744073709551615,
  "huge": 1e39, "name": "Kestrix", "numText": "5", "on": true, "off": false,
  "null": null, "list": [1, 2], "nested": {"x": 1},
  "tm.UseServerTime": true, "tm": {"UseServerTime": false}, "a": {"b": 2}
})";

// An empty optional means that getter must return nothing for the key, so a row pins down the
// refusals as well as the one or two types that match.
struct Row {
    const char* key;
    std::optional<int> i;
    std::optional<float> f;
    std::optional<std::string> s;
    std::optional<bool> b;
};

TEST(RemoteConfig, EachGetterTakesOnlyItsOwnType) {
    LogCapture log;
    auto config = RemoteConfig::FromString(kConfig, "test.json");
    // The float column holds the nearest float, not the exact number: 2147483647 needs 31 bits and
    // a float keeps 24, so it rounds to 2147483648.0f. Whole numbers answer both GetInt and
    // GetFloat; 2.5 answers GetFloat alone.
    const Row rows[] = {
        {"lives", 3, 3.0f, {}, {}},
        {"neg", -7, -7.0f, {}, {}},
        {"whole", 5, 5.0f, {}, {}},
        {"exp", 1000, 1000.0f, {}, {}},
        {"half", {}, 2.5f, {}, {}},
        {"intMax", 2147483647, 2147483648.0f, {}, {}},
        {"past", {}, 2147483648.0f, {}, {}},
        {"unsigned", {}, 18446744073709551615.0f, {}, {}},
        {"huge", {}, {}, {}, {}},
        {"name", {}, {}, "Kestrix", {}},
        {"numText", {}, {}, "5", {}},
        {"on", {}, {}, {}, true},
        {"off", {}, {}, {}, false},
        {"null", {}, {}, {}, {}},
        {"list", {}, {}, {}, {}},
        {"nested", {}, {}, {}, {}},
        {"missing", {}, {}, {}, {}},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(config.GetInt(r.key), r.i) << r.key;
        EXPECT_EQ(config.GetFloat(r.key), r.f) << r.key;
        EXPECT_EQ(config.GetString(r.key), r.s) << r.key;
        EXPECT_EQ(config.GetBool(r.key), r.b) << r.key;
    }
    // A missing key or a wrong type is an ordinary answer, so none of these lookups may log.
    EXPECT_TRUE(log.Lines().empty());
}

TEST(RemoteConfig, DottedKeysAreFlatNames) {
    auto config = RemoteConfig::FromString(kConfig, "test.json");
    EXPECT_EQ(config.GetBool("tm.UseServerTime"), true);  // not tm -> UseServerTime, which is false
    EXPECT_EQ(config.GetInt("a.b"), std::nullopt);        // only a nested value under that path
}

TEST(RemoteConfig, MalformedTextGivesNoValuesAndSaysWhere) {
    struct Bad {
        const char* what;
        std::string json;
        const char* where;  // expected in the error line
    };
    // Columns count from 1. In the trailing comma case the comma is column 12 and the unexpected
    // brace column 13; in "two values" the first object ends at column 12 and the second starts at
    // 14.
    const Bad cases[] = {
        {"cut short", "{\n  \"lives\": 3,\n  \"name\": \"x", "line 3"},
        {"trailing comma", "{\"lives\": 3,}", "column 13"},
        {"empty", "", "line 1"},
        {"bad UTF-8 in a string", "{\"name\": \"\xff\"}", "line 1"},
        {"two values", "{\"lives\": 3} {}", "column 14"},
        {"array, not an object", "[1, 2]", "array"},
        {"number, not an object", "42", "number"},
        {"number beyond double", "{\"x\": 4e4444}", "remote-7.json"},
    };
    for (const auto& c : cases) {
        // A new capture per case makes the count of one line below belong to this case alone.
        LogCapture log;
        auto config = RemoteConfig::FromString(c.json, "remote-7.json");
        EXPECT_EQ(config.size(), 0u) << c.what;
        EXPECT_EQ(config.GetInt("lives"), std::nullopt) << c.what;
        ASSERT_EQ(log.Lines().size(), 1u) << c.what;
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error) << c.what;
        EXPECT_TRUE(log.Contains("remote-7.json")) << c.what << ": " << log.Lines()[0].text;
        EXPECT_TRUE(log.Contains(c.where)) << c.what << ": " << log.Lines()[0].text;
    }
}

class RemoteConfigFile : public ::testing::Test {
protected:
    std::filesystem::path Write(const std::string& name, std::string_view text) {
        auto path = folder_ / name;
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the path is returned.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    TempDir dir_;
    // Refers into dir_, so it must stay declared after it: members are initialised in declaration
    // order.
    const std::filesystem::path& folder_ = dir_.path();
};

TEST_F(RemoteConfigFile, ReadsAFileAndTreatsAMissingOneAsEmpty) {
    LogCapture log;
    RemoteConfig loaded(Write("config.json", kConfig));
    EXPECT_EQ(loaded.GetInt("lives"), 3);
    RemoteConfig missing(folder_ / "not-there.json");
    EXPECT_EQ(missing.size(), 0u);
    EXPECT_FALSE(log.Contains("not-there"));
    for (auto& line : log.Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

TEST_F(RemoteConfigFile, BrokenOrUnreadableFileIsNamedInTheError) {
    LogCapture log;
    auto broken = Write("broken.json", "{\"lives\": }");
    RemoteConfig config(broken);
    EXPECT_EQ(config.size(), 0u);
    EXPECT_TRUE(log.Contains(broken.string()));

    log.Clear();
    RemoteConfig folder(folder_);  // a folder where the file should be
    EXPECT_EQ(folder.size(), 0u);
    EXPECT_TRUE(log.Contains(folder_.string()));
}

TEST_F(RemoteConfigFile, OnlyARegularFileUpToOneMebibyteIsRead) {
    auto limit = Write("limit.json", R"({"lives": 4})");
    // Growing the file first gives it exactly 1048576 bytes, the largest size still accepted.
    std::filesystem::resize_file(limit, 1 << 20);  // spaces after the object
    // Opening with ios::in as well keeps the existing length; a plain ofstream would truncate the
    // file and lose the size under test.
    std::ofstream(limit, std::ios::binary | std::ios::in) << R"({"lives": 4})" << std::string(16, ' ');
    auto over = Write("over.json", "");
    std::filesystem::resize_file(over, (1 << 20) + 1);
    auto huge = Write("huge.json", "");
    // The ull suffix matters: 3 << 30 does not fit in a 32-bit int.
    std::filesystem::resize_file(huge, 3ull << 30);  // sparse: no disk used
    auto fifo = folder_ / "fifo.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);  // nobody writes: reading would wait for ever
    {
        LogCapture log;
        EXPECT_EQ(RemoteConfig(limit).GetInt("lives"), 4);
        EXPECT_TRUE(log.Lines().empty());
    }
    const std::pair<std::filesystem::path, const char*> refused[] = {
        {over, "1 MiB"},
        {huge, "1 MiB"},
        {folder_, "not a regular file"},
        {fifo, "not a regular file"},
        {"/dev/zero", "not a regular file"},
    };
    // Opening the fifo or reading /dev/zero to its end would hang the test, so these rows pass
    // only if the file type is checked before any read.
    for (const auto& [path, reason] : refused) {
        LogCapture log;
        EXPECT_EQ(RemoteConfig(path).size(), 0u) << path;
        ASSERT_EQ(log.Lines().size(), 1u) << path;
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning) << path;
        EXPECT_TRUE(log.Contains(path.string()) && log.Contains(reason)) << log.Lines()[0].text;
    }
}

}  // namespace
}  // namespace kx

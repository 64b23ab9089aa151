// The JSON reader the content code reads through: empty values instead of failures, numbers kept
// in range, and faults placed by line, column and byte.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>

#include "engine/json/JsonDocument.h"
#include "engine/json/JsonError.h"

namespace {

// Short texts are parsed to test both sides of the reader: lookups in a parsed document give empty
// values instead of failing, and a text that does not parse throws JsonError with its position.
// Because a failed lookup is itself a value, further lookups can be chained onto it without checks
// in between. exists() then tells an absent value from a real zero or empty string. The documents
// are kept in named variables while their values are read.
TEST(JsonReader, MissingKeysAndIndexesPastTheEndReadAsEmpty) {
    const kx::JsonDocument doc = kx::JsonDocument::Parse(R"({"a": [1, "two", {"b": true}], "n": null})", "t");
    const kx::JsonValue root = doc.root();
    const kx::JsonValue empties[] = {root["missing"], root["a"][3],     root["a"][0]["b"],
                                     root["n"]["x"],  root["a"]["key"], root["missing"]["deeper"][7]};
    for (const kx::JsonValue& v : empties) {
        EXPECT_FALSE(v.exists());
        EXPECT_EQ(v.AsInt(), 0);
        EXPECT_EQ(v.AsFloat(), 0.0f);
        EXPECT_EQ(v.AsString(), "");
        EXPECT_EQ(v.size(), 0u);
        EXPECT_FALSE(v.AsBool());
    }
    EXPECT_EQ(root["a"][1].AsString(), "two");
    EXPECT_EQ(root["a"][1].AsInt(), 0);  // a string is not a number
    EXPECT_TRUE(root["a"][2]["b"].AsBool());
    // A null that is written in the text counts as present, unlike a key that is absent.
    EXPECT_TRUE(root["n"].exists() && root["n"].IsNull());
    EXPECT_EQ(root["a"].size(), 3u);
    EXPECT_EQ(root.Keys(), (std::vector<std::string>{"a", "n"}));
}

TEST(JsonReader, NumbersAreTruncatedAndClampedNeverOverflowed) {
    // Integers lose their fraction towards zero, so -7.9 gives -7, and stop at the limits of int:
    // 4294967297 is 2^32 + 1 and would wrap to 1 if it were simply cut to 32 bits. Floats stop at
    // FLT_MAX instead of becoming infinite.
    struct Case {
        const char* text;
        int asInt;
        float asFloat;
    } cases[] = {
        {"7", 7, 7.0f},
        {"-7.9", -7, -7.9f},
        {"7.9", 7, 7.9f},
        {"4294967297", INT_MAX, 4294967297.0f},
        {"-99999999999", INT_MIN, -99999999999.0f},
        {"18446744073709551615", INT_MAX, 18446744073709551615.0f},
        {"1e300", INT_MAX, FLT_MAX},
        {"-1e300", INT_MIN, -FLT_MAX},
        {"1e-300", 0, 0.0f},
    };
    for (const Case& k : cases) {
        const kx::JsonDocument doc = kx::JsonDocument::Parse(k.text, "n");
        EXPECT_EQ(doc.root().AsInt(), k.asInt) << k.text;
        EXPECT_EQ(doc.root().AsFloat(), k.asFloat) << k.text;
    }
}

TEST(JsonReader, FaultsArePlacedByLineColumnAndByte) {
    struct Case {
        const char* text;
        std::size_t line, column, byte;
    } cases[] = {
        {"{abc", 1, 2, 1},
        {"{\n  \"a\": [1, 2,,]\n}", 2, 14, 15},
        {"", 1, 1, 0},
        {"{\"a\":1} x", 1, 9, 8},
        {"[1,2", 1, 5, 4},
        {"\n\n  tru", 3, 6, 7},
        {"[1, 2] // note", 1, 8, 7},
    };
    for (const Case& k : cases) {
        try {
            kx::JsonDocument::Parse(k.text, "file.json");
            ADD_FAILURE() << "parsed " << k.text;
        } catch (const kx::JsonError& e) {
            EXPECT_EQ(e.line(), k.line) << k.text;
            EXPECT_EQ(e.column(), k.column) << k.text;
            EXPECT_EQ(e.byteOffset(), k.byte) << k.text;
            // rfind limited to position 0 can match only at the start, so the message has to begin
            // with the name given to Parse.
            EXPECT_EQ(std::string(e.what()).rfind("file.json: malformed JSON at line ", 0), 0u) << e.what();
        }
    }
}

}  // namespace

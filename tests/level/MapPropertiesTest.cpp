// Object properties in both forms a map may hold them (the keyed object and the editor's array of
// name, type and value), and the faults of a property that is not a number.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "MapText.h"
#include "engine/core/Logger.h"
#include "level/ContentCheck.h"
#include "level/ContentError.h"
#include "level/ContentFiles.h"
#include "level/Section.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
const fs::path kFixtures = KESTRIX_FIXTURES_DIR;

// Everything of the record the map decides.
void ExpectSameRecord(const Section& a, const Section& b) {
    // The section index is left out because it is taken from the resource name, not from the map
    // text.
    EXPECT_EQ(a.sectionHeight, b.sectionHeight);
    EXPECT_EQ(a.sectionObjects, b.sectionObjects);
    EXPECT_EQ(a.bulletPos, b.bulletPos);
    EXPECT_EQ(a.starPos, b.starPos);
}

// The resource name is fixed here because the fixture files' own names carry no group number, and
// a section without one is refused.
Section FromFile(const fs::path& file) { return Section(TextAsset{"room_2_04", ContentFiles::ReadText(file)}); }

TEST(MapProperties, BothFormsGiveTheSameRecord) {
    kx::LogCapture quiet;
    // The three kinds with a whole, a negative, a fractional and an integral-float value.
    const auto map = [](const char* beam, const char* rotator2, const char* rotator4) {
        // Only the property texts vary between calls. The tiles and the three objects stay the
        // same, so a difference between two records can come only from how the properties were
        // read.
        return MapText(5, 4,
                       {{2, 0, 24}, {0, 1, 1}, {4, 1, 21}, {1, 2, 3}, {3, 2, 6}, {0, 3, 23}, {2, 3, 5}, {4, 3, 7}},
                       {{"Balka1", 40, 20.5, beam}, {"Rotator2", 64, 64, rotator2}, {"Rotator4", 96, 32, rotator4}});
    };
    // The keyed form serves as the reference that the array forms are compared with.
    const Section expected(
        TextAsset{"room_2_04", map(R"({"Distance": 3, "Speed": -1.25, "Sleep": 0.5, "Angle": 45})",
                                   R"({"Distance": 2, "Speed": 2.0})", R"({"Distance": 4, "Speed": 0.7})")});
    // Six of the eight tiles are placed, since 24 is the star and 23 a bullet position, and the
    // three objects make it 9. Without this check two records that both lost their objects would
    // still compare equal.
    ASSERT_EQ(expected.sectionObjects.size(), 9u);
    // The array forms differ in what they say of the type: int and float, the editor's qlonglong,
    // or none at all. The order of the entries differs too, and a whole speed may be written 2 or
    // 2.0. None of this may show in the record.
    struct Case {
        const char* form;
        std::string text;
    } cases[] = {
        {"typed int and float",
         map(R"([{"name": "Distance", "type": "int", "value": 3}, {"name": "Speed", "type": "float", "value": -1.25},
                 {"name": "Sleep", "type": "float", "value": 0.5}, {"name": "Angle", "type": "float", "value": 45}])",
             R"([{"name": "Distance", "type": "int", "value": 2}, {"name": "Speed", "type": "float", "value": 2}])",
             R"([{"name": "Distance", "type": "int", "value": 4}, {"name": "Speed", "type": "float", "value": 0.7}])")},
        {"untyped, as the editor writes them",
         map(R"([{"name": "Angle", "type": "qlonglong", "value": 45}, {"name": "Distance", "type": "qlonglong",
                  "value": 3}, {"name": "Sleep", "type": "float", "value": 0.5},
                 {"name": "Speed", "type": "float", "value": -1.25}])",
             R"([{"name": "Distance", "type": "qlonglong", "value": 2}, {"name": "Speed", "type": "qlonglong",
                  "value": 2}])",
             R"([{"name": "Distance", "type": "qlonglong", "value": 4}, {"name": "Speed", "type": "float",
                  "value": 0.7}])")},
        {"without a type",
         map(R"([{"name": "Distance", "value": 3}, {"name": "Speed", "value": -1.25}, {"name": "Sleep", "value": 0.5},
                 {"name": "Angle", "value": 45}])",
             R"([{"name": "Distance", "value": 2}, {"name": "Speed", "value": 2.0}])",
             R"([{"name": "Distance", "value": 4}, {"name": "Speed", "value": 0.7}])")},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.form);
        ExpectSameRecord(Section(TextAsset{"room_2_04", k.text}), expected);
    }
    // The same room as a file, and that file saved by the map editor (array form, tile set kept).
    for (const char* file : {"object_form.json", "saved_by_tiled.json"}) {
        SCOPED_TRACE(file);
        // Both files have to match the record built from the inline text, so a change to the tiles
        // or objects above needs the same change in both fixtures.
        ExpectSameRecord(FromFile(kFixtures / "level/tiled" / file), expected);
    }
}

// In the array form an entry is refused for its declared type even when the property is one the
// parse has no use for, such as Note. An empty type is refused as well, although a missing one is
// accepted. A value must also fit its type: 2.5 is no int. The keyed form has no types, so there
// only the value itself can be wrong.
TEST(MapProperties, APropertyThatIsNotANumberIsRefusedNamingMapObjectAndProperty) {
    struct Case {
        const char* kind;
        const char* properties;
        // A fragment of the message without the object's index and name, which are checked apart
        // from it.
        const char* problem;
    } cases[] = {
        {"Balka1", R"([{"name": "Speed", "type": "string", "value": "2"}])",
         "property 'Speed' is of type 'string'; only int and float"},
        {"Rotator4", R"([{"name": "Speed", "type": "bool", "value": true}])", "property 'Speed' is of type 'bool'"},
        {"Balka1", R"([{"name": "Note", "type": "string", "value": "slow"}])", "property 'Note' is of type 'string'"},
        {"Balka1", R"([{"name": "Sleep", "type": ""  , "value": 1}])", "property 'Sleep' is of type ''"},
        {"Rotator2", R"([{"name": "Speed", "type": "float"}])", "property 'Speed' has no value"},
        {"Balka1", R"([{"name": "Speed", "type": "float", "value": "fast"}])",
         "property 'Speed' is a string, not a number"},
        {"Balka1", R"([{"name": "Distance", "type": "int", "value": 2.5}])",
         "property 'Distance' is an int but holds 2.5"},
        {"Rotator2", R"([{"name": "Speed", "type": 7, "value": 1}])", "property 'Speed' has a type that is a number"},
        {"Rotator4", R"([{"name": "Distance", "type": "int", "value": 3}, 5])", "property entry 1 is a number"},
        {"Rotator4", R"([{"type": "int", "value": 3}])", "property entry 0 has no name"},
        {"Rotator4", R"([{"name": "", "type": "int", "value": 3}])", "property entry 0 has no name"},
        {"Balka1", R"({"Distance": 3, "Speed": "2"})", "property 'Speed' is a string, not a number"},
        {"Balka1", R"({"Distance": 3, "Angle": null})", "property 'Angle' is a null, not a number"},
        {"Rotator2", "7", "properties is a number, not an object keyed by name nor an array"},
    };
    // Keeps the parser's log lines out of the test output.
    kx::LogCapture quiet;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.properties);
        // A skipped kind's properties are not its concern: the tree before it passes.
        const std::string text = MapText(
            5, 4, {{2, 0, 24}},
            {{"Tree", 0, 0, R"([{"name": "x", "type": "string", "value": "y"}])"}, {k.kind, 32, 32, k.properties}});
        try {
            // The temporary is built only for its exception. Reaching the next line means the map
            // was accepted, and ADD_FAILURE records that without throwing, so the handler below is
            // not entered.
            Section(TextAsset{"room_3_02", text});
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.resource(), "room_3_02");
            // Searching backwards from position 0 can match only at the start, so this asks for a
            // prefix. The index is 1 because the skipped tree still counts as object 0.
            EXPECT_EQ(e.problem().rfind("object 1 '" + std::string(k.kind) + "': ", 0), 0u) << e.problem();
            EXPECT_NE(e.problem().find(k.problem), std::string::npos) << e.problem();
        }
    }
}

// The check is stricter than the parse. A property name that the kind does not read is a fault
// here, so a slip such as speed for Speed or Sleeps for Sleep is reported and not silently
// ignored. Names are compared with their case. An object the parse would skip is reported too,
// with a hint when the kind's name was put in the type field.
TEST(MapProperties, TheContentCheckNamesTheMapTheObjectAndTheProperty) {
    struct Case {
        std::string objects;  // the object layer's array
        const char* fault;
    } cases[] = {
        {R"([{"name": "Balka1", "x": 32, "y": 32, "properties": [{"name": "Speed", "type": "color", "value": "#ff0000"}]}])",
         "object 0 'Balka1': property 'Speed' is of type 'color'"},
        {R"([{"name": "Rotator2", "x": 32, "y": 32, "properties": [{"name": "Distance", "type": "int", "value": 2},
             {"name": "speed", "type": "float", "value": 1}]}])",
         "object 0 'Rotator2': property 'speed' is not read (Distance and Speed are)"},
        {R"([{"name": "Balka1", "x": 32, "y": 32, "properties": {"Distance": 2, "Speed": 1, "Sleeps": 1}}])",
         "object 0 'Balka1': property 'Sleeps' is not read (Distance, Speed, Angle and Sleep are)"},
        {R"([{"name": "", "type": "Rotator4", "x": 32, "y": 32, "properties": {"Distance": 2, "Speed": 1}}])",
         "object 0 '' is not Rotator2, Rotator4 or Balka1; the section parse skips it (its type is 'Rotator4', but "
         "the parse reads the name)"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.fault);
        // A new directory for each case, so one case's map cannot add faults to the next.
        TempDir dir;
        fs::create_directories(dir.path() / "sections");
        const fs::path map = dir.path() / "sections" / "room_1_01.json";
        std::string text = MapText(5, 4, {{2, 0, 24}, {0, 3, 23}});
        // MapText without objects ends in an empty object array of exactly these 13 characters.
        // Searching from the end finds that array, and the case's own text takes its place. A
        // change to the spacing in MapText would break the match.
        text.replace(text.rfind("\"objects\": []"), 13, "\"objects\": " + k.objects);
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the check reads it.
        std::ofstream(map) << text;
        const ContentCheck check = ContentCheck::Run(dir.path());
        int hits = 0;
        for (const ContentCheck::Fault& f : check.faults()) {
            // Both the full path and the text must match. Other faults, which so small a content
            // folder may well cause, are not counted.
            if (f.file == map.string() && f.problem.find(k.fault) != std::string::npos) ++hits;
        }
        EXPECT_EQ(hits, 1);
        // When the count is wrong, the faults found are printed, since the number alone would not
        // tell what the check said instead.
        if (hits != 1)
            for (const ContentCheck::Fault& f : check.faults()) ADD_FAILURE() << f.file << ": " << f.problem;
    }
}

}  // namespace

// Room colour schemes: what applying a scheme writes and where, the return to the run's scheme
// after a special one, the record's load faults with the file named, and the readability check.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Logger.h"
#include "engine/json/JsonDocument.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "game/ContentNeeds.h"
#include "level/ContentCheck.h"
#include "level/ContentError.h"
#include "level/Rooms.h"
#include "support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;
using kx::Color;

// Scheme i has every colour channel r = i / 10 and tells its six colours apart by g and b.
std::string SchemeJson(int i) {
    // Field f of scheme i is written as [i / 10, f / 10, 0.5, 1], so field 1 of scheme 2 is [0.2,
    // 0.1, 0.5, 1]. One decimal is enough because both numbers stay below 10.
    const auto c = [i](int field) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "[%.1f, %.1f, %.1f, 1]", i / 10.0, field / 10.0, 0.5);
        return std::string(buf);
    };
    // The numbers 1 to 6 are the field numbers that Expected takes, so the two have to be kept in
    // step.
    return "{\"name\": \"s" + std::to_string(i) + "\", \"mainColor\": " + c(1) + ", \"toonColor\": " + c(2) +
           ", \"shadowColor\": " + c(3) + ", \"fogColor\": " + c(4) + ", \"globalFogColor\": " + c(5) +
           ", \"globalCameraColor\": " + c(6) + "}";
}

// The extra text goes inside fixedColors, right after coin, so it must start with a comma and must
// not close the object.
std::string RoomsJson(const std::string& extra = "") {
    std::string schemes;
    for (int i = 0; i < Rooms::kSchemeCount; ++i) schemes += (i ? ", " : "") + SchemeJson(i);
    return R"({"sceneSetups": 5, "fog": {"start": 14, "end": 40}, "schemes": [)" + schemes +
           R"(], "materialsWithShadow": ["lit_a", "lit_b"], "materialsWithoutShadow": ["flat"],
              "fixedColors": {"coin": "#ffc22e")" +
           extra + "}}";
}

// The same colour as SchemeJson writes, computed in float so that it can be compared exactly with
// what was parsed.
Color Expected(int scheme, int field) { return {scheme / 10.0f, field / 10.0f, 0.5f, 1.0f}; }

class RoomsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        const kx::JsonDocument doc = kx::JsonDocument::Parse(RoomsJson(), "rooms.json");
        // The document is a local of this function, while the record built from it is used by the
        // tests after it has gone.
        rooms = std::make_unique<Rooms>(Rooms::FromJson(doc.root(), "rooms.json"));
        camera = kx::GameObject::Create("camera")->AddComponent<kx::Camera>();
    }
    // Which scheme the shared materials, the fog and the camera show (asserting they agree).
    int Shown() const {
        // The first shadowed material names the scheme, and the fog, the camera and the other
        // materials are then held against it. A scheme applied only in part fails here, whichever
        // index comes back.
        const Color c = rooms->materialsWithShadow[0]->GetColor("_Color");
        // Red holds i / 10, so times 10 it is the index again. Rounding matters because 0.7 has no
        // exact float value and cutting could give 6.
        const int i = static_cast<int>(std::lround(c.r * 10));
        EXPECT_EQ(kx::RenderSettings::fogColor, Expected(i, 5));
        EXPECT_EQ(camera->backgroundColor, Expected(i, 6));
        // _ShadowColor is not compared, because the two lists treat it differently. It has a test
        // of its own.
        for (const auto* list : {&rooms->materialsWithShadow, &rooms->materialsWithoutShadow}) {
            for (const auto& m : *list) {
                EXPECT_EQ(m->GetColor("_Color"), Expected(i, 1)) << m->name;
                EXPECT_EQ(m->GetColor("_ToonColor"), Expected(i, 2)) << m->name;
                EXPECT_EQ(m->GetColor("_ColorFog"), Expected(i, 4)) << m->name;
            }
        }
        return i;
    }
    std::unique_ptr<Rooms> rooms;
    kx::Camera* camera = nullptr;
};

// Presets 1 to 5 are the run's own schemes 0 to 4 and are remembered in prevSetupIndex. The
// tutorial, finish and out-of-bullets schemes, 5 to 7, must leave it alone, or there would be
// nothing to return to.
TEST_F(RoomsTest, EachPresetAppliesItsScheme) {
    struct Case {
        void (Rooms::*apply)();
        int scheme;
        int prevAfter;  // -1: unchanged
    } cases[] = {
        {&Rooms::ColorPreset1, 0, 0},       {&Rooms::ColorPreset2, 1, 1},
        {&Rooms::ColorPreset3, 2, 2},       {&Rooms::ColorPreset4, 3, 3},
        {&Rooms::ColorPreset5, 4, 4},       {&Rooms::ColorTutorPreset, 5, -1},
        {&Rooms::ColorFinishPreset, 6, -1}, {&Rooms::ColorZeroPatronsPreset, 7, -1},
    };
    for (const Case& k : cases) {
        // Set to 3 before each case, so a special preset that wrote its own index would be
        // noticed.
        rooms->prevSetupIndex = 3;
        (rooms.get()->*k.apply)();
        EXPECT_EQ(Shown(), k.scheme);
        EXPECT_EQ(rooms->prevSetupIndex, k.prevAfter < 0 ? 3 : k.prevAfter) << k.scheme;
    }
}

TEST_F(RoomsTest, SpecialSchemesReturnToTheRunsScheme) {
    EXPECT_EQ(rooms->materialsWithShadow[0]->GetColor("_Color"), Expected(0, 1))
        << "the materials hold scheme 0 from the load";
    // With no regular scheme applied yet, the return falls back to scheme 0.
    rooms->ColorReturnPreset();
    EXPECT_EQ(Shown(), 0) << "before any regular scheme";
    rooms->ColorPreset3();
    rooms->ColorFinishPreset();
    EXPECT_EQ(Shown(), 6);
    rooms->ColorReturnPreset();
    EXPECT_EQ(Shown(), 2);
    // Two special schemes in a row: the return must lead to scheme 2 from preset 3, not to the
    // special one shown before.
    rooms->ColorZeroPatronsPreset();
    rooms->ColorTutorPreset();
    rooms->ColorReturnPreset();
    EXPECT_EQ(Shown(), 2);
}

// flat is in the list without shadow, so its shadow colour is white whatever the scheme says.
// lit_b takes field 3 of the scheme.
TEST_F(RoomsTest, MaterialsWithoutShadowStayWhiteInTheShadow) {
    for (int i = 0; i < Rooms::kSchemeCount; ++i) {
        rooms->ApplyColorPreset(i);
        EXPECT_EQ(rooms->FindMaterial("flat")->GetColor("_ShadowColor"), Color(1, 1, 1, 1)) << i;
        EXPECT_EQ(rooms->FindMaterial("lit_b")->GetColor("_ShadowColor"), Expected(i, 3)) << i;
    }
}

TEST_F(RoomsTest, AnIndexWithoutASchemeChangesNothing) {
    rooms->ColorPreset4();
    kx::LogCapture log;
    // The valid indexes are 0 to 7, so 8 is just past the end and -1 just before the start. Scheme
    // 3 from preset 4 must survive both calls.
    rooms->ApplyColorPreset(8);
    rooms->ApplyColorPreset(-1);
    EXPECT_TRUE(log.Contains("no colour scheme 8"));
    EXPECT_EQ(Shown(), 3);
}

TEST_F(RoomsTest, WithoutACameraTheRestIsStillApplied) {
    // The fixture's camera pointer dangles from here on, so Shown, which reads through it, cannot
    // be used in this test.
    kx::DestroyImmediate(&camera->gameObject());
    rooms->ColorPreset2();
    EXPECT_EQ(kx::RenderSettings::fogColor, Expected(1, 5));
    EXPECT_EQ(rooms->materialsWithShadow[1]->GetColor("_Color"), Expected(1, 1));
}

// Each text is a valid record with one thing wrong, apart from the first two, which are hardly
// records at all. The message must name the key at fault.
TEST(RoomsRecord, ShapeFaultsAreNamed) {
    struct Case {
        std::string text;
        const char* fragment;
    } cases[] = {
        {"[]", "not an object"},
        {R"({"sceneSetups": 5})", "schemes must be an array of 8 schemes"},
        {RoomsJson(R"(, "star": "yellow")"), "fixedColors.star is not a colour"},
        {RoomsJson(R"(, "star": [1, 2, 0])"), "fixedColors.star is not a colour"},
        {[] {
             std::string t = RoomsJson();
             // The edits replace the first match of a fixed text with its length given by hand, so
             // the spacing in RoomsJson and these counts belong together.
             t.replace(t.find("\"sceneSetups\": 5"), 16, "\"sceneSetups\": 6");
             return t;
         }(),
         "sceneSetups must be a whole number from 1 to 5"},
        {[] {
             std::string t = RoomsJson();
             // The first toonColor belongs to scheme 0, which is why the message speaks of
             // schemes[0].
             t.replace(t.find("\"toonColor\""), 11, "\"toneColor\"");
             return t;
         }(),
         "schemes[0] (regular 1) has an unknown key 'toneColor'"},
        {[] {
             std::string t = RoomsJson();
             t.replace(t.find("\"flat\""), 6, "\"lit_a\"");
             return t;
         }(),
         "materialsWithoutShadow lists 'lit_a', which is listed already"},
        {[] {
             std::string t = RoomsJson();
             // The fog starts at 14, so an end of 10 lies before it.
             t.replace(t.find("\"end\": 40"), 9, "\"end\": 10");
             return t;
         }(),
         "fog.end must lie beyond fog.start"},
    };
    for (const Case& k : cases) {
        // The parser is given another name than FromJson below, so the check on resource() shows
        // that the error carries the name passed to FromJson.
        const kx::JsonDocument doc = kx::JsonDocument::Parse(k.text, "rooms.json");
        try {
            Rooms::FromJson(doc.root(), "config/rooms.json");
            ADD_FAILURE() << "loaded: " << k.fragment;
        } catch (const ContentError& e) {
            EXPECT_EQ(e.resource(), "config/rooms.json");
            EXPECT_NE(std::string(e.what()).find(k.fragment), std::string::npos) << e.what();
        }
    }
}

// Hex needs the leading # and takes six digits, or eight with alpha: 80 is 128, so 128 / 255.
// Arrays hold three or four numbers, each from 0 to 1. Alpha is 1 when left out. Anything else
// gives no colour and does not throw.
TEST(RoomsRecord, ColoursReadAsHexOrArrays) {
    struct Case {
        const char* json;
        std::optional<Color> expected;
    } cases[] = {
        {R"("#ff8000")", Color(1, 128 / 255.0f, 0, 1)},
        {R"("#00000080")", Color(0, 0, 0, 128 / 255.0f)},
        {"[0.5, 0.25, 1]", Color(0.5f, 0.25f, 1, 1)},
        {"[0, 0, 0, 0]", Color(0, 0, 0, 0)},
        {R"("ff8000")", std::nullopt},
        {R"("#ff80zz")", std::nullopt},
        {"[1.5, 0, 0]", std::nullopt},
        {"[1, 1]", std::nullopt},
        {"7", std::nullopt},
    };
    for (const Case& k : cases) {
        const kx::JsonDocument doc = kx::JsonDocument::Parse(k.json, "colour");
        EXPECT_EQ(Rooms::ParseColor(doc.root()), k.expected) << k.json;
    }
}

TEST(RoomsRecord, TheShippedSchemesLoadAndKeepThePickUpsReadable) {
    // These tests use no fixture, so the engine is reset by hand before the record is loaded and
    // again at the end.
    kx::Engine::Reset();
    const Rooms rooms = Rooms::Load(KESTRIX_ASSETS_DIR);
    EXPECT_EQ(rooms.sceneSetups, 5);
    EXPECT_EQ(rooms.mainColor.size(), 8u);
    EXPECT_EQ(rooms.schemeNames.size(), 8u);
    EXPECT_TRUE(rooms.ReadabilityFaults().empty());
    // A pick-up colour missing from the file would leave nothing to compare, so its presence is
    // checked as well as the empty list of faults.
    for (const std::string_view name : Rooms::ReadableColors()) EXPECT_TRUE(rooms.FixedColor(name)) << name;
    kx::Engine::Reset();
}

TEST(RoomsRecord, ASchemeTooCloseToAPickUpIsAFault) {
    kx::Engine::Reset();
    const kx::JsonDocument doc = kx::JsonDocument::Parse(RoomsJson(), "rooms.json");
    Rooms rooms = Rooms::FromJson(doc.root(), "rooms.json");
    // Gives scheme 6 exactly the coin's colour, the smallest distance there can be. The optional
    // is read without a test because RoomsJson always contains coin.
    rooms.mainColor[6] = *rooms.FixedColor("coin");
    const std::vector<std::string> faults = rooms.ReadabilityFaults();
    // One fault only: the other seven schemes must stay far enough from the coin. The assert also
    // guards the access to faults[0].
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("scheme 6 's6' (level finish): coin #ffc22e is too close to the room colour"),
              std::string::npos)
        << faults[0];
    kx::Engine::Reset();
}

TEST(RoomsRecord, TheContentCheckNamesTheRoomsFile) {
    const fs::path dir = fs::path(KESTRIX_FIXTURES_DIR) / "level" / "rooms_bad";
    const ContentCheck check = ContentCheck::Run(dir, ContentNeeds::Course());
    std::vector<std::string> problems;
    for (const ContentCheck::Fault& f : check.faults()) {
        // The fixture folder may have faults in other files, so only those of the rooms file are
        // kept.
        if (f.file.ends_with("config/rooms.json")) problems.push_back(f.problem);
    }
    const char* expected[] = {"neither material list names 'course_trim'", "fixedColors has no 'lamp'",
                              "scheme 7 'out of bullets' (out of bullets): jumper #ea3f8e is too close"};
    for (const char* fragment : expected) {
        EXPECT_EQ(std::count_if(problems.begin(), problems.end(),
                                [&](const std::string& p) { return p.find(fragment) != std::string::npos; }),
                  1)
            << fragment;
    }
    // Each fragment was found once, so an equal total means the check reported nothing else about
    // this file.
    EXPECT_EQ(problems.size(), std::size(expected));
}

}  // namespace

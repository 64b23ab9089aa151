// The section map parse: coordinates, codes, reading order, the object layer, stars, and the ways
// a map can be refused.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "MapText.h"
#include "engine/core/Logger.h"
#include "game/ObjectController.h"
#include "level/ContentError.h"
#include "level/Section.h"
#include "support/EngineFixture.h"

namespace {

using kx::Vector3;

// The default name has a group number because a map without one is refused before its content
// matters.
Section Parse(const std::string& text, const std::string& name = "room_2_05") { return Section(TextAsset{name, text}); }

constexpr int kStar = 24;

// A cell at column c, row r gives x = c - w / 2 in whole numbers and y = h - r. With width 10,
// column 0 is -5 and column 9 is 4; with width 9 the ends are -4 and 4. The coin turns here follow
// 20 * c - 10 * r, so column 9, row 11 gives 180 - 110 = 70.
TEST(SectionParse, CellsAreCentredAndCountUpFromTheBottomRow) {
    struct Case {
        int w, h, c, r;
        Vector3 pos;
        float coinTurn;
    } cases[] = {
        {10, 12, 0, 0, {-5, 12, 0}, 0},  // even width: the left half is one column wider
        {10, 12, 9, 11, {4, 1, 0}, 70},  // bottom row is y 1
        {9, 12, 0, 5, {-4, 7, 0}, -50},  {9, 12, 8, 0, {4, 12, 0}, 160},
        {10, 12, 3, 2, {-2, 10, 0}, 40}, {1, 1, 0, 0, {0, 1, 0}, 0},
    };
    // None of these maps has a star, so each parse logs that; the capture keeps it off the output.
    kx::LogCapture quiet;
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "w " << k.w << " h " << k.h << " c " << k.c << " r " << k.r);
        const Section s = Parse(MapText(k.w, k.h, {{k.c, k.r, 1}}));
        ASSERT_EQ(s.sectionObjects.size(), 1u);
        EXPECT_EQ(s.sectionObjects[0], Placement(ObjectIndex::coin, k.pos, Vector3(0, k.coinTurn, 0)));
        EXPECT_EQ(s.sectionHeight, k.h);
    }
}

// A code yields a placement, a bullet position, the star, or nothing, and never two of them. Depth
// depends on the kind: balks stand at z 4, flipers and bullets at 3, coins, jumpers and the star
// at 0. Codes next to the known ones, and -1, must be ignored without an error.
TEST(SectionParse, EachTileCodeHasItsEffectAndNoOther) {
    // One cell at column 3, row 2 of a 9 x 5 map: x -1, y 3.
    struct Case {
        int code;
        std::optional<Placement> placement;
        std::optional<Vector3> bullet;
        std::optional<Vector3> star;
    } cases[] = {
        {1, Placement(ObjectIndex::coin, {-1, 3, 0}, {0, 40, 0}), {}, {}},
        {3, Placement(ObjectIndex::balk, {-1, 3, 4}, {0, 0, 0}), {}, {}},
        {5, Placement(ObjectIndex::jumper, {-1, 3, 0}, {0, 0, 0}), {}, {}},
        {6, Placement(ObjectIndex::jumper, {-1, 3, 0}, {0, 0, 45}), {}, {}},
        {7, Placement(ObjectIndex::jumper, {-1, 3, 0}, {0, 0, -45}), {}, {}},
        {21, Placement(ObjectIndex::fliper, {-1, 3, 3}, {0, 0, 0}), {}, {}},
        {23, {}, Vector3(-1, 3, 3), {}},
        {24, {}, {}, Vector3(-1, 3, 0)},
        {2, {}, {}, {}},
        {4, {}, {}, {}},
        {8, {}, {}, {}},
        {22, {}, {}, {}},
        {25, {}, {}, {}},
        {9, {}, {}, {}},
        {20, {}, {}, {}},
        {26, {}, {}, {}},
        {-1, {}, {}, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "code " << k.code);
        // A new capture for each code, so a missing-star line from an earlier case cannot count
        // for this one.
        kx::LogCapture log;
        const Section s = Parse(MapText(9, 5, {{3, 2, k.code}}));
        ASSERT_EQ(s.sectionObjects.size(), k.placement ? 1u : 0u);
        if (k.placement) {
            EXPECT_EQ(s.sectionObjects[0], *k.placement);
            // These settings come from the object layer. A tile's placement must leave them unset,
            // which is not the same as setting them to 0.
            for (const ObjectKey key : {ObjectKey::speed, ObjectKey::sleep, ObjectKey::range}) {
                EXPECT_FALSE(s.sectionObjects[0].Has(key));
            }
        }
        EXPECT_EQ(s.bulletPos, k.bullet ? std::vector<Vector3>{*k.bullet} : std::vector<Vector3>{});
        // Without a star the position stays at the origin, so the log line is what tells a missing
        // star from one really placed there.
        EXPECT_EQ(s.starPos, k.star.value_or(Vector3(0)));
        EXPECT_EQ(log.Contains("NO STAR IN SECTION"), !k.star);
    }
}

// The cells are listed out of order on purpose, since MapText stores them by position. Row 0 reads
// 3 then 1, a balk and a coin; row 1 reads 5 then 21, a jumper and a fliper. The objects keep
// their listed order and are not sorted by kind.
TEST(SectionParse, TilesGoInReadingOrderThenTheObjectLayerInItsOrder) {
    kx::LogCapture quiet;
    const Section s = Parse(MapText(3, 2, {{2, 0, 1}, {0, 0, 3}, {1, 1, 21}, {0, 1, 5}},
                                    {{"Balka1", 0, 0, R"({"Distance": 2, "Speed": 1})"},
                                     {"Rotator4", 0, 0, R"({"Distance": 4, "Speed": 1})"},
                                     {"Rotator2", 0, 0, R"({"Distance": 3, "Speed": 1})"}}));
    std::vector<ObjectIndex> kinds;
    for (const Placement& p : s.sectionObjects) kinds.push_back(p.index());
    EXPECT_EQ(kinds,
              (std::vector<ObjectIndex>{ObjectIndex::balk, ObjectIndex::coin, ObjectIndex::jumper, ObjectIndex::fliper,
                                        ObjectIndex::mover_2, ObjectIndex::rotator2_4, ObjectIndex::rotator_3}));
}

// Rotators get only a speed, so their range and sleep stay unset in the expected placement.
Placement WithSpeed(Placement p, float speed) {
    p.SetSpeed(speed);
    return p;
}

// A mover has all three settings even where the map leaves some out. The angle becomes a turn
// about z, and the range is the Distance.
Placement Mover(ObjectIndex kind, Vector3 pos, float angle, float range, float speed, float sleep) {
    Placement p(kind, pos, {0, 0, angle});
    p.SetRange(range);
    p.SetSpeed(speed);
    p.SetSleep(sleep);
    return p;
}

TEST(SectionParse, ObjectLayerPicksTheVariantByDistance) {
    // A map 10 wide and 12 high: pixel (96, 64) is (-2, 10).
    const Vector3 at(-2, 10, 4);
    // Distance picks the variant. Rotators take 2, 3 or 4, and 5 gives nothing; a beam takes 4.5
    // as mover_4 but keeps 4.5 as its range, and 1 gives nothing. An Angle of 45.7 is cut to 45.
    // Speed, Sleep and Angle are 0 when missing, but without a Distance no object is placed. Pixel
    // (100, 70) is 3.125 - 5 = -1.875 across and 12 - 2.1875 = 9.8125 up.
    struct Case {
        const char* name;
        double x, y;
        const char* properties;
        std::optional<Placement> expected;
    } cases[] = {
        {"Balka1", 96, 64, R"({"Distance": 3, "Angle": 90, "Speed": 2, "Sleep": 1})",
         Mover(ObjectIndex::mover_3, at, 90, 3, 2, 1)},
        {"Balka1", 96, 64, R"({"Distance": 2, "Speed": -0.5})", Mover(ObjectIndex::mover_2, at, 0, 2, -0.5f, 0)},
        {"Balka1", 96, 64, R"({"Distance": 4.5, "Angle": 45.7, "Speed": 1, "Sleep": 0.25})",
         Mover(ObjectIndex::mover_4, at, 45, 4.5f, 1, 0.25f)},
        {"Rotator2", 96, 64, R"({"Distance": 2, "Speed": 1.5})",
         WithSpeed(Placement(ObjectIndex::rotator_2, at, {}), 1.5f)},
        {"Rotator2", 96, 64, R"({"Distance": 3, "Speed": -2})",
         WithSpeed(Placement(ObjectIndex::rotator_3, at, {}), -2)},
        {"Rotator2", 96, 64, R"({"Distance": 4})", WithSpeed(Placement(ObjectIndex::rotator_4, at, {}), 0)},
        {"Rotator4", 96, 64, R"({"Distance": 2, "Speed": 1})",
         WithSpeed(Placement(ObjectIndex::rotator2_2, at, {}), 1)},
        {"Rotator4", 96, 64, R"({"Distance": 3, "Speed": 1})",
         WithSpeed(Placement(ObjectIndex::rotator2_3, at, {}), 1)},
        {"Rotator4", 96, 64, R"({"Distance": 4, "Speed": 1})",
         WithSpeed(Placement(ObjectIndex::rotator2_4, at, {}), 1)},
        // Not rounded to the grid.
        {"Rotator2", 100, 70, R"({"Distance": 2, "Speed": 1})",
         WithSpeed(Placement(ObjectIndex::rotator_2, {-1.875f, 9.8125f, 4}, {}), 1)},
        {"Rotator2", 96, 64, R"({"Distance": 5, "Speed": 1})", {}},
        {"Balka1", 96, 64, R"({"Distance": 1, "Speed": 1})", {}},
        {"Balka1", 96, 64, "", {}},
        // The editor's array form reads the same.
        {"Balka1", 96, 64, R"([{"name": "Distance", "value": 3}])", Mover(ObjectIndex::mover_3, at, 0, 3, 0, 0)},
        {"Tree", 96, 64, R"({"Distance": 3, "Speed": 1})", {}},
    };
    kx::LogCapture quiet;
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.name << " " << k.properties);
        // The tile layer is all zeros, so whatever is placed comes from the one object.
        const Section s = Parse(MapText(10, 12, {}, {{k.name, k.x, k.y, k.properties}}));
        ASSERT_EQ(s.sectionObjects.size(), k.expected ? 1u : 0u);
        if (k.expected) {
            EXPECT_EQ(s.sectionObjects[0], *k.expected);
        }
    }
}

// Stars overwrite each other in reading order: of columns 1 and 7 in rows 0 and 3 the second
// stays, at (7 - 4, 4 - 3). The height is taken from the declared size even when the data is short
// or is not an array. For the huge map, column 1 gives 1 - 1000000000 = -999999999.
TEST(SectionParse, TheLastStarWinsAndAMissingStarIsLogged) {
    struct Case {
        std::string text;
        Vector3 star;
        bool logged;
        int height;
    } cases[] = {
        {MapText(9, 4, {{1, 0, kStar}, {7, 3, kStar}}), {3, 1, 0}, false, 4},
        {MapText(9, 4, {{2, 1, kStar}}), {-2, 3, 0}, false, 4},
        {MapText(9, 4, {{2, 1, 1}}), {0, 0, 0}, true, 4},
        {MapText(9, 0, {}), {0, 0, 0}, true, 0},
        // Cells past the end of a short data array read as 0.
        {R"({"layers": [{"width": 3, "height": 3, "data": [0, 24]}]})", {0, 3, 0}, false, 3},
        // Missing parts read as empty: an empty section, still usable.
        {"{}", {0, 0, 0}, true, 0},
        {R"({"layers": []})", {0, 0, 0}, true, 0},
        {R"([1, 2, 3])", {0, 0, 0}, true, 0},
        {R"({"layers": [{"width": 3, "height": 2, "data": "AAAAAA=="}]})", {0, 0, 0}, true, 2},
        // A huge declared size costs only the stored cells.
        {R"({"layers": [{"width": 2000000000, "height": 2000000000, "data": [0, 24]}]})",
         {-999999999, 2000000000, 0},
         false,
         2000000000},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        kx::LogCapture log;
        const Section s = Parse(k.text);
        EXPECT_EQ(s.starPos, k.star);
        EXPECT_EQ(s.sectionHeight, k.height);
        EXPECT_EQ(log.Contains("NO STAR IN SECTION"), k.logged);
    }
}

// The first five have a valid map, so only the name can be at fault: the part after the first
// underscore must be a whole number that fits an int. The others have a good name and a bad text,
// and the message gives the place. Lines and columns count from 1 and bytes from 0, so the second
// comma of the broken map is column 17 and byte 32.
TEST(SectionParse, RefusesWithTheResourceNamedAndLosesNothing) {
    const std::string valid = MapText(3, 1, {{1, 0, kStar}});
    std::string tooBig = valid;
    // Padded with spaces, which JSON allows after the value, so the one byte too many is the only
    // reason to refuse it.
    tooBig.resize(Section::kMaxMapBytes + 1, ' ');
    struct Case {
        std::string name, text;
        std::vector<std::string> expected;  // fragments of the message
    } cases[] = {
        {"room", valid, {"room: ", "no group number"}},
        {"room_x_1", valid, {"room_x_1: ", "no group number"}},
        {"room__1", valid, {"room__1: ", "no group number"}},
        {"room_1x_2", valid, {"room_1x_2: ", "no group number"}},
        {"room_99999999999_1", valid, {"room_99999999999_1: ", "no group number"}},
        {"room_1_01", "{\n  \"layers\": [\n    {\"width\": 9,,}\n", {"room_1_01: ", "line 3, column 17 (byte 32)"}},
        {"room_1_02", "{\"a\": \"\xff\"}", {"room_1_02: ", "line 1, column 8", "UTF-8"}},
        {"room_1_03", "{\"layers\": [{\"width\": 1e400}]}", {"room_1_03: ", "line 1, column 27", "overflow"}},
        {"room_1_04", "", {"room_1_04: ", "line 1, column 1", "end of input"}},
        {"room_1_05", tooBig, {"room_1_05: ", "1 MiB"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        try {
            // The result is dropped, as only the exception matters. If none comes, the next line
            // records the failure.
            Parse(k.text, k.name);
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.resource(), k.name);
            for (const std::string& fragment : k.expected)
                EXPECT_NE(std::string(e.what()).find(fragment), std::string::npos) << e.what();
        }
    }
}

TEST(SectionParse, AcceptsNamesWithAGroupPartAndMapsOfExactlyTheLimit) {
    std::string atLimit = MapText(3, 1, {{1, 0, kStar}});
    // The limit itself is still accepted; the refusal starts one byte later.
    atLimit.resize(Section::kMaxMapBytes, ' ');
    EXPECT_EQ(Parse(atLimit, "room_4_01").sectionIndex, 4);
    // The group number may be the last part of the name. What follows it need not be a number, as
    // in a_07_b, and a leading zero does not change the value.
    EXPECT_EQ(Parse(atLimit, "room_12").sectionIndex, 12);
    EXPECT_EQ(Parse(atLimit, "a_07_b").sectionIndex, 7);
}

class SectionDeactivation : public EngineTest {};

TEST_F(SectionDeactivation, TurnsOffEveryPlacedObjectAndEmptiesTheList) {
    kx::LogCapture quiet;
    Section s = Parse(MapText(3, 1, {{1, 0, kStar}}));
    s.DisactivateSection();  // nothing placed: nothing happens
    EXPECT_TRUE(s.activeObjects.empty());

    // The test keeps its own list because DisactivateSection empties activeObjects, and the
    // objects must still be there to look at afterwards.
    std::vector<ObjectController*> placed;
    for (int i = 0; i < 3; ++i) {
        auto* obj = kx::GameObject::Create("pooled")->AddComponent<ObjectController>();
        obj->busy = true;
        placed.push_back(obj);
    }
    placed[1]->gameObject().SetActive(false);  // a picked-up coin: hidden but still busy
    s.activeObjects.assign(placed.begin(), placed.end());
    s.DisactivateSection();
    EXPECT_TRUE(s.activeObjects.empty());
    for (ObjectController* obj : placed) {
        // The hidden object must be released as well. If objects already inactive were passed
        // over, the picked-up coin would stay busy.
        EXPECT_FALSE(obj->busy);
        EXPECT_FALSE(obj->gameObject().activeSelf());
    }
}

}  // namespace

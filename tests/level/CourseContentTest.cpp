// The course records loaded from their files, the content check over a course with one of each
// fault and over the shipped assets, and the two content tools.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli/ContentCommands.h"
#include "engine/core/Logger.h"
#include "level/ContentCheck.h"
#include "level/ContentError.h"
#include "level/ContentFiles.h"
#include "level/Maps.h"
#include "level/Section.h"
#include "level/Sections.h"

namespace {

namespace fs = std::filesystem;

// Course data is loaded from a sound fixture folder, from one with planted faults and from the
// shipped assets, and compared with literal values. The loaders throw ContentError when a file
// cannot be used, whereas ContentCheck::Run gathers its faults into a list and carries on, so the
// first are tested through exceptions and the second through a table. The tool tests reach the
// same content through RunContentCommand, with string streams for its output and a status of 0, 1
// or 2. The literals mirror the fixture files, so the two have to change together.
const fs::path kFixtures = fs::path(KESTRIX_FIXTURES_DIR) / "level";
const fs::path kAssets = KESTRIX_ASSETS_DIR;

TEST(CourseRecords, LoadEveryFieldAndTheListedMaps) {
    const Sections s = Sections::Load(kFixtures / "course_ok");
    // The size is asserted, not just expected, because the lines below index into the list and
    // must not run on a shorter one.
    ASSERT_EQ(s.sectionSettings.size(), 2u);
    const SectionSettings& easy = s.sectionSettings[0];
    EXPECT_EQ(easy.name, "easy");
    EXPECT_EQ(std::vector<int>({easy.from, easy.to, easy.bulletRow, easy.levelHeight}),
              std::vector<int>({1, 10, 1, 7}));
    EXPECT_EQ(easy.sectionsArray, std::vector<int>({1, 2}));
    // The percents are running upper limits, not shares: with 70 and 100, rolls up to 70 take
    // group 1 and rolls 71 to 100 take group 2.
    EXPECT_EQ(easy.percentsArray, std::vector<int>({70, 100}));
    EXPECT_EQ(s.walls, std::vector<std::string>({"wall_a", "wall_b"}));
    EXPECT_EQ(s.fronts.percent, 30);
    EXPECT_EQ(s.fronts.frontTemplates, std::vector<std::string>({"front_a"}));
    EXPECT_EQ(s.cameraOffsetZ, 14.0f);
    EXPECT_EQ(s.fallGameOver, 1);
    EXPECT_EQ(s.wallScale, 2.5f);
    EXPECT_EQ(s.pieceHeight(), 7.5f);
    EXPECT_EQ(std::vector<int>({s.maxHeight, s.minHeight, s.wallOffsetZ, s.sectionOffsetZ}),
              std::vector<int>({11, 24, 6, 2}));
    ASSERT_EQ(s.AllSections.size(), 2u);
    EXPECT_EQ(s.AllSections[1].name, "second");
    ASSERT_EQ(s.AllSections[1].sectionsType.size(), 2u);
    const TextAsset& map = s.AllSections[1].sectionsType[1];
    EXPECT_EQ(map.name, "ok_2_02");
    // The index agrees with the middle number of the map's name, not the last: ok_2_01 in the tool
    // test below gives 2 as well.
    EXPECT_EQ(Section(map).sectionIndex, 2);

    const Maps m = Maps::Load(kFixtures / "course_ok");
    EXPECT_EQ(m.exit, "t_exit");
    EXPECT_EQ(m.DebugLvl, 3);
    EXPECT_TRUE(m.Lvls.empty());
    EXPECT_EQ(m.TemplateFor(ObjectIndex::coin), "t_coin");
    EXPECT_EQ(m.TemplateFor(ObjectIndex::rotator2_3), "t_rotator2_3");
    EXPECT_EQ(m.TemplateFor(ObjectIndex::fliper), "t_fliper");
    // An index without a template gives an empty name, so a caller can ask for one without a
    // failure.
    EXPECT_EQ(m.TemplateFor(static_cast<ObjectIndex>(16)), "");
}

TEST(CourseRecords, LoadFailuresNameTheFile) {
    const fs::path bad = kFixtures / "course_bad";
    // Each load has to fail with a message holding every listed fragment. The fourth case passes a
    // name with path parts and expects it to be refused as a name, not looked up as a file. The
    // last one reads a file that does exist, under a limit of 10 bytes.
    struct Case {
        std::function<void()> load;
        std::vector<std::string> expected;
    } cases[] = {
        {[&] { Sections::Load(kFixtures / "nowhere"); }, {"sections.json", "no such file"}},
        // course_bad lists a map that does not exist.
        {[&] { Sections::Load(bad); }, {"gone_1_09.json", "no such file"}},
        {[&] { Maps::Load(bad); }, {"no_such_level.json", "no such file"}},
        {[&] { ContentFiles::LoadSection(bad, "../config/sections"); }, {"not a resource name"}},
        {[&] { ContentFiles::ReadText(bad / "sections" / "bad_1_02.json", 10); },
         {"bad_1_02.json", "limit is 10 bytes"}},
    };
    for (const Case& k : cases) {
        try {
            k.load();
            // A load that returns is the failure here. ADD_FAILURE records it without leaving the
            // test, so the remaining cases still run.
            ADD_FAILURE() << "loaded";
        } catch (const ContentError& e) {
            for (const std::string& fragment : k.expected) {
                EXPECT_NE(std::string(e.what()).find(fragment), std::string::npos) << e.what();
            }
        }
    }
}

TEST(ContentCheck, ReportsEachFaultWithItsFile) {
    // The file is compared with the end of the fault's path and the problem with any part of its
    // text, so a case needs just the words that set its fault apart. They must fit one fault only:
    // the two bullet pick-up cases carry their level ranges, 2-5 and 8-20, and the two short
    // percentsArray cases their end values, 90 and 60.
    struct Case {
        const char* file;
        const char* problem;
    } cases[] = {
        {"config/sections.json", "band 0 'late start' (levels 2-5) starts at level 2, not 1"},
        {"config/sections.json", "a level of 6 floors puts its third star on floor 9, which it never reaches"},
        {"config/sections.json", "percentsArray ends at 90, so rolls 91..100 get no section"},
        {"config/sections.json", "levels 6-7 are in no band"},
        {"config/sections.json", "sectionsArray has 2 entries and percentsArray 1 (\"*** Section count trouble ***\")"},
        {"config/sections.json", "group 4 is beyond the 2 groups of AllSections"},
        {"config/sections.json", "sectionSettings[2] has an unknown key 'bulletrow'"},
        {"config/sections.json", "sectionSettings[2].bulletRow is missing"},
        {"config/sections.json", "(levels 21-100): bulletRow must be 1 or more"},
        {"config/sections.json", "percentsArray goes down at entry 1"},
        {"config/sections.json", "fronts.percent is 130"},
        {"config/sections.json", "lists 'gone_1_09', but"},
        {"config/sections.json", "lists 'bad_1_05', whose name carries group 1"},
        {"config/sections.json", "percentsArray ends at 60, so rolls 61..100 get no section"},
        {"config/sections.json",
         "(levels 2-5): up to 6 sections hold bullet pick-ups at once, and 'spots_1_04' has 3 spots"},
        {"config/sections.json",
         "(levels 8-20): up to 6 sections hold bullet pick-ups at once, and 'spots_1_04' has 3 spots"},
        {"config/maps.json", "balk is missing"},
        {"config/maps.json", "unknown key 'coins'"},
        {"config/maps.json", "Lvls[0]: "},
        {"sections/bad_1_01.json", "names no tile set at first gid 1, so the map editor would save every tile as 0"},
        {"sections/bad_1_01.json", "no star cell"},
        {"sections/bad_1_01.json", "tile code 8 at column 2 row 7 is ignored"},
        {"sections/bad_1_01.json", "row 2 is closed by balks"},
        {"sections/bad_1_01.json", "the pick-up or pad at column 6 row 4 lies inside a balk"},
        {"sections/bad_1_01.json", "the balk at column 0 row 6 reaches out of the shaft"},
        {"sections/bad_1_01.json", "height 8 is not below the floor height 7.5"},
        {"sections/bad_1_01.json", "object 0 'Tree' is not Rotator2, Rotator4 or Balka1"},
        {"sections/bad_1_01.json", "object 1 'Rotator2': Distance must be 2, 3 or 4"},
        {"sections/bad_1_01.json", "object 2 'Balka1': Speed is 0 or missing"},
        {"sections/bad_1_01.json", "object 3 'Rotator4': Speed is 0 or missing"},
        {"sections/bad_1_01.json", "object 4 'Rotator2' at pixel (999, 10) lies outside the map"},
        {"sections/bad_1_02.json", "malformed JSON at line 3, column 17"},
        {"sections/orphan_1_03.json", "no group of"},
        {"sections/spots_1_04.json",
         "names the tile set '../tiles/kestrix.tsj' at first gid 1; a map names 'kestrix.tsj'"},
    };
    // The capture has to exist before the check runs. CheckBands logs its trouble line when called
    // directly; during a content check that text must turn up inside a fault and not in the log.
    kx::LogCapture log;
    const ContentCheck check = ContentCheck::Run(kFixtures / "course_bad");
    EXPECT_TRUE(log.Lines().empty()) << "the check keeps the game's log lines to itself";
    // One flag per reported fault, so that faults no case asked for can be found after the table
    // has been walked.
    std::vector<bool> matched(check.faults().size(), false);
    for (const Case& k : cases) {
        int hits = 0;
        for (std::size_t i = 0; i < check.faults().size(); ++i) {
            const ContentCheck::Fault& f = check.faults()[i];
            // The comma keeps both steps under the if: the hit is counted for the case and the
            // fault is marked as expected.
            if (f.file.ends_with(k.file) && f.problem.find(k.problem) != std::string::npos) ++hits, matched[i] = true;
        }
        // Zero hits means the fault went unreported; two or more mean it was reported twice or the
        // fragment is too loose.
        EXPECT_EQ(hits, 1) << k.file << ": " << k.problem;
    }
    // The table was checked against the faults above; this goes the other way, so a new or false
    // report fails the test too.
    for (std::size_t i = 0; i < matched.size(); ++i) {
        EXPECT_TRUE(matched[i]) << "unexpected: " << check.faults()[i].file << ": " << check.faults()[i].problem;
    }
    EXPECT_EQ(check.sectionMaps(), 5);
    EXPECT_EQ(check.records(), 2);
}

TEST(ContentCheck, TheShippedContentPasses) {
    const ContentCheck check = ContentCheck::Run(kAssets);
    // Each fault becomes a failure of its own, so one run lists everything that is wrong with the
    // assets.
    for (const ContentCheck::Fault& f : check.faults()) ADD_FAILURE() << f.file << ": " << f.problem;
    EXPECT_EQ(check.records(), 2);
    // What the game's content promises: at least 40 maps in at least 6 groups, bands for levels 1 to 100.
    const Sections s = Sections::Load(kAssets);
    // These are lower limits, so maps, groups and later bands can be added without touching the
    // test.
    EXPECT_GE(check.sectionMaps(), 40);
    EXPECT_GE(s.AllSections.size(), 6u);
    EXPECT_EQ(s.sectionSettings.front().from, 1);
    EXPECT_GE(s.sectionSettings.back().to, 100);
    EXPECT_EQ(s.CheckBands(), 0);
}

TEST(ContentTools, SectionPrintsTheRecordAsJson) {
    std::ostringstream out, err;
    // The output is parsed next, so a failed command stops the test here and shows its error text.
    ASSERT_EQ(
        kestrix::RunContentCommand({"section", (kFixtures / "course_ok/sections/ok_2_01.json").c_str()}, out, err), 0)
        << err.str();
    // The ordered kind of JSON object keeps keys as they were printed; the plain one sorts them,
    // and the key order below could not be checked.
    const nlohmann::ordered_json j = nlohmann::ordered_json::parse(out.str());
    std::vector<std::string> keys;
    for (const auto& [key, value] : j.items()) keys.push_back(key);
    EXPECT_EQ(keys,
              std::vector<std::string>({"sectionHeight", "sectionIndex", "sectionObjects", "bulletPos", "starPos"}));
    EXPECT_EQ(j["sectionHeight"], 7);
    EXPECT_EQ(j["sectionIndex"], 2);
    ASSERT_EQ(j["sectionObjects"].size(), 2u);
    // Comparing the whole dump also catches extra fields: this object has no speed, sleep or
    // range, while the next one has all three. It also fixes the number format, since a printed
    // 5.0 would not dump as 5.
    EXPECT_EQ(j["sectionObjects"][0].dump(), R"({"index":15,"posXYZ":[0,5,4],"rotation":[0,0,0]})");
    EXPECT_EQ(j["sectionObjects"][1].dump(),
              R"({"index":5,"posXYZ":[0,5,4],"rotation":[0,0,0],"speed":0.5,"sleep":1,"range":3})");
    EXPECT_EQ(j["bulletPos"].dump(), "[[0,3,3]]");
    EXPECT_EQ(j["starPos"].dump(), "[-3,7,0]");
}

// Status 2 stands for a command that could not do its work: a malformed or absent file, a folder
// that is not there, or wrong arguments. Faults found in readable content give 1 instead, as the
// next test shows.
TEST(ContentTools, BadInputGivesStatusTwoAndOneLine) {
    struct Case {
        std::vector<std::string> args;
        const char* fragment;
    } cases[] = {
        {{"section", (kFixtures / "course_bad/sections/bad_1_02.json").string()}, "line 3, column 17"},
        {{"section", (kFixtures / "nothing_here.json").string()}, "no such file"},
        {{"section"}, "usage"},
        {{"content", "check", "--assets", (kFixtures / "nowhere").string()}, "is not a folder"},
        {{"content", "tidy"}, "usage"},
    };
    for (const Case& k : cases) {
        std::ostringstream out, err;
        // The command takes views, which point into the strings of k.args; those live as long as
        // the table, so they outlast the call.
        const std::vector<std::string_view> args(k.args.begin(), k.args.end());
        EXPECT_EQ(kestrix::RunContentCommand(args, out, err), 2);
        // Errors go to the second stream alone, so whatever reads the normal output never receives
        // an error text as data.
        EXPECT_EQ(out.str(), "");
        const std::string line = err.str();
        EXPECT_NE(line.find(k.fragment), std::string::npos) << line;
        // Exactly one line break means one finished line: neither a message without its end nor a
        // usage text over several lines would pass.
        EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
    }
}

TEST(ContentTools, CheckExitsOneOnFaultsAndZeroOnTheShippedContent) {
    std::ostringstream out, err;
    const std::string bad = (kFixtures / "course_bad").string();
    EXPECT_EQ(kestrix::RunContentCommand({"content", "check", "--assets", bad}, out, err), 1);
    EXPECT_NE(out.str().find("sections/orphan_1_03.json: no group of"), std::string::npos);
    EXPECT_NE(out.str().find("39 faults"), std::string::npos) << out.str();

    // New streams keep the text of the faulty run out of the search in this one.
    std::ostringstream out2, err2;
    const std::string shipped = kAssets.string();
    EXPECT_EQ(kestrix::RunContentCommand({"content", "check", "--assets", shipped}, out2, err2), 0) << out2.str();
    EXPECT_NE(out2.str().find("no faults"), std::string::npos);
}

}  // namespace

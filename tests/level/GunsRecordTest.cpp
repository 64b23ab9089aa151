// The gun records: the shipped file loads with the remote defaults as its fallback tuning, and a
// broken record is refused with the file and every problem named.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/json/JsonDocument.h"
#include "level/ContentError.h"
#include "level/Guns.h"
#include "profile/DefaultSettings.h"
#include "support/TempDir.h"

namespace {

// Gun records are tested from three sides: the shipped file against the DefaultSettings table,
// variants of one good record through Guns::Problems, and files written to a temporary folder
// through Guns::Load. Problems returns its findings as a list of lines, while Load throws
// ContentError. With changes a piece of the good record and Record wraps the result into a whole
// document, so each case shows just its own change. The shipped records and the table have to keep
// the same order.
const std::filesystem::path kAssets = KESTRIX_ASSETS_DIR;

TEST(GunsRecord, ShippedRecordsCarryTheRemoteDefaults) {
    const Guns guns = Guns::Load(kAssets);
    // The loop walks both lists by one index, so unequal lengths have to stop the test here.
    ASSERT_EQ(guns.guns.size(), DefaultSettings::Guns.size());
    for (std::size_t i = 0; i < guns.guns.size(); ++i) {
        const GunSettings& g = guns.guns[i];
        const auto& row = DefaultSettings::Guns[i];
        EXPECT_EQ(g.name, row.name);
        EXPECT_EQ(g.globalIndex, static_cast<int>(i));
        // The remote text begins with force and bullets: 22 and 9 give the prefix "22,9,". What
        // follows that prefix is read as the shoot speed, so the two need to agree in every digit
        // before it.
        const std::string tuning = std::to_string(g.shootForce) + "," + std::to_string(g.bullets) + ",";
        EXPECT_EQ(std::string(row.gun).substr(0, tuning.size()), tuning) << g.name;
        EXPECT_FLOAT_EQ(g.shootSpeed, std::stof(std::string(row.gun).substr(tuning.size()))) << g.name;
        ASSERT_EQ(g.skins.size(), 6u) << g.name;
        // Each skin's index must equal its place in the list, not merely be in range.
        for (int k = 0; k < 6; ++k) EXPECT_EQ(g.skins[static_cast<std::size_t>(k)].index, k);
        EXPECT_GT(g.shotVector.x, 0.0f);
    }
    // Gun type n is record n - 1; Undefined and beyond the list are nothing.
    EXPECT_EQ(guns.Find(Guns::GunType::g1)->name, "Glock");
    EXPECT_EQ(guns.Find(Guns::GunType::g16)->name, "RPG");
    EXPECT_EQ(guns.Find(Guns::GunType::Undefined), nullptr);
}

TEST(GunsRecord, TransferSwapsTwoRecordsAndIgnoresPositionsOutside) {
    Guns guns = Guns::Load(kAssets);
    guns.from = 0, guns.to = 15;
    guns.Transfer();
    EXPECT_EQ(guns.guns[0].name, "RPG");
    EXPECT_EQ(guns.guns[15].name, "Glock");
    // from is still 0, so if this position were accepted the RPG would be moved away from record
    // 0.
    guns.to = 16;
    guns.Transfer();
    EXPECT_EQ(guns.guns[0].name, "RPG");
}

std::string Record(const std::string& gun) { return R"({"from": 0, "to": 0, "guns": [)" + gun + "]}"; }

const std::string kGood =
    R"({"name": "Glock", "globalIndex": 0, "model": "glock", "taptic": 0, "shotVector": [2, 0.8],)"
    R"( "shootForce": 22, "bullets": 9, "shootSpeed": 1, "skins": [{"index": 0, "look": "slate"}]})";

// The text to replace has to occur in kGood exactly, spaces included: otherwise find returns npos
// and replace throws. Just the first match is changed, and an empty second argument removes it.
std::string With(const std::string& from, const std::string& to) {
    std::string s = kGood;
    s.replace(s.find(from), from.size(), to);
    return s;
}

TEST(GunsRecord, EachFaultIsOneClearLine) {
    struct Case {
        std::string gun;
        const char* problem;
    } cases[] = {
        {With(R"("shootForce": 22, )", ""), "guns[0] 'Glock'.shootForce is missing"},
        {With(R"("bullets": 9)", R"("bullets": "9")"), "guns[0] 'Glock'.bullets is a string, not a whole number"},
        {With("[2, 0.8]", "[0, 0.8]"), "shotVector x must be above 0"},
        {With("[2, 0.8]", "[2, 1.5]"), "shotVector y must lie in 0..1"},
        {With(R"("shootSpeed": 1)", R"("shootSpeed": 0)"), "shootSpeed must be above 0"},
        {With(R"("taptic": 0)", R"("taptic": 4)"), "taptic is 4, outside 0..3"},
        {With(R"("index": 0, "look": "slate"})", R"("index": 6, "look": "slate"})"),
         "skins[0].index is 6, outside 0..5"},
        {With(R"({"index": 0, "look": "slate"})", R"({"index": 0, "look": "slate"}, {"index": 0, "look": "gold"})"),
         "skins[1].index 0 is used by an earlier skin"},
        {With(R"("model": "glock")", R"("modle": "glock")"), "unknown key 'modle'"},
        {kGood + ", " + kGood, "guns[1] 'Glock'.name is used by an earlier gun"},
    };
    for (const Case& c : cases) {
        const kx::JsonDocument doc = kx::JsonDocument::Parse(Record(c.gun), "case");
        const std::vector<std::string> problems = Guns::Problems(doc.root());
        // The lines are joined so that a case can look for its own among several; the misspelt
        // 'modle', for instance, also leaves the record without a model.
        std::string all;
        for (const std::string& p : problems) all += p + "\n";
        EXPECT_NE(all.find(c.problem), std::string::npos) << "want: " << c.problem << "\ngot:\n" << all;
    }
    const kx::JsonDocument good = kx::JsonDocument::Parse(Record(kGood), "good");
    // Without this check the cases above would also pass if the unchanged record were already at
    // fault.
    EXPECT_TRUE(Guns::Problems(good.root()).empty());
}

TEST(GunsRecord, ABrokenFileNamesItselfAndTheProblem) {
    TempDir dir;
    // An output stream does not create folders, so config has to be there before the file is
    // written.
    std::filesystem::create_directories(dir.path() / "config");
    const std::filesystem::path file = Guns::File(dir.path());
    // The unnamed stream is closed at the end of this statement, so the whole text is on disk when
    // Load reads it.
    std::ofstream(file) << Record(With(R"("bullets": 9, )", ""));
    try {
        Guns::Load(dir.path());
        FAIL() << "a record without bullets loaded";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.resource(), file.string());
        EXPECT_NE(e.problem().find("bullets is missing"), std::string::npos) << e.what();
    }
    // Opening the file again empties it first. This text is not even valid JSON, and it too has to
    // arrive as a ContentError, so callers need to catch one type.
    std::ofstream(file) << "{\"guns\": [";
    EXPECT_THROW(Guns::Load(dir.path()), ContentError);
}

}  // namespace

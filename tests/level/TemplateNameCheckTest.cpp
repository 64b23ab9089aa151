// The content check against the game's template names: a record naming a template the game
// cannot build is a fault of that record, naming the field; the shipped records name only real ones.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/ContentNeeds.h"
#include "level/ContentCheck.h"

namespace {

namespace fs = std::filesystem;

TEST(TemplateNameCheck, UnknownNamesAreFaultsOfTheirRecord) {
    // course_ok names its templates t_coin, wall_a and so on.
    const ContentCheck check =
        ContentCheck::Run(fs::path(KESTRIX_FIXTURES_DIR) / "level" / "course_ok", ContentNeeds::Course());
    const auto has = [&](const char* file, const std::string& fragment) {
        for (const ContentCheck::Fault& f : check.faults())
            if (f.file.ends_with(file) && f.problem.find(fragment) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("config/maps.json", "coin names the template 't_coin', which the game does not have"));
    EXPECT_TRUE(has("config/maps.json", "fliper names the template 't_fliper'"));
    EXPECT_TRUE(has("config/sections.json", "walls[1] names the template 'wall_b'"));
    EXPECT_TRUE(has("config/sections.json", "fronts.frontTemplates[0] names the template 'front_a'"));
    // Without the names, nothing of this kind is reported.
    const ContentCheck plain = ContentCheck::Run(fs::path(KESTRIX_FIXTURES_DIR) / "level" / "course_ok");
    for (const ContentCheck::Fault& f : plain.faults())
        EXPECT_EQ(f.problem.find("names the template"), std::string::npos) << f.problem;
}

TEST(TemplateNameCheck, TheShippedRecordsNameOnlyTheGamesTemplates) {
    const ContentCheck check = ContentCheck::Run(KESTRIX_ASSETS_DIR, ContentNeeds::Course());
    for (const ContentCheck::Fault& f : check.faults()) ADD_FAILURE() << f.file << ": " << f.problem;
    EXPECT_TRUE(check.roomsRead());
}

}  // namespace

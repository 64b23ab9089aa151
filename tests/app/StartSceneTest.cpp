// The menu's line about the run the player has just left.
#include <gtest/gtest.h>

#include <string>

#include "app/scenes/StartScene.h"
#include "profile/ProfileFixture.h"

namespace {

class StartLine : public ProfileTest {};

TEST_F(StartLine, TellsTheLastRun) {
    DataManager* dm = Launch();
    struct Case {
        bool back, won;
        int level, coins, stars;
        std::string line;
    };
    const Case cases[] = {
        {false, true, 4, 9, 1, ""},
        {true, true, 3, 17, 2, "LEVEL 3 COMPLETE  +17 \u25CF  +2 \u2605"},
        {true, true, 1, 0, 0, "LEVEL 1 COMPLETE"},
        {true, false, 2, 17, 2, "LEVEL 3 FAILED"},
    };
    for (const Case& c : cases) {
        dm->toHomeFromGame = c.back;
        dm->gameWin = c.won;
        dm->SetCurLevel(c.level);
        dm->SetLevelCoins(c.coins);
        dm->SetLevelStars(c.stars);
        EXPECT_EQ(kestrix::LastRunLine(*dm), c.line);
    }
}

}  // namespace

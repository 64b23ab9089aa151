// The cloud progress merge and its copy in a shared folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/core/GameObject.h"
#include "platform/CloudCopy.h"
#include "profile/ProfileFixture.h"
#include "screens/CloudProgressNodeScript.h"

namespace {

// Checks how gun skins and the level from two installs are merged, and how the shared file that
// carries them is read and replaced. CloudProgressNodeScript merges a text of skins into the
// profile behind dm, while CloudCopy reads and writes the file in a directory set statically for
// the whole process. The fixture therefore points CloudCopy at a folder of its own for each test
// and resets it afterwards. The last test loads the real "Start" scene to see when the panel is
// offered.
class Cloud : public ProfileTest {
protected:
    DataManager* dm = nullptr;
    std::filesystem::path dir;
    void SetUp() override {
        ProfileTest::SetUp();
        dm = Launch();
        dir = std::filesystem::temp_directory_path() /
              ("kx_cloud_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Files left by an interrupted run would otherwise be found as a cloud copy.
        std::filesystem::remove_all(dir);
        CloudCopy::SetDir(dir);
    }
    void TearDown() override {
        // The directory setting is static, so it is cleared before the folder is deleted; a later
        // test must not write there.
        CloudCopy::SetDir({});
        std::filesystem::remove_all(dir);
        ProfileTest::TearDown();
    }
    // Covers the guns counted by gunsInGame at the time of the call, so a test that changes that
    // number does so first.
    void ClearSkins() {
        for (int g = 0; g < dm->gunsInGame; ++g)
            for (int s = 0; s < CloudProgressNodeScript::kSkinsPerGun; ++s) dm->SetGunSkin(g, s, 0);
    }
    // Goes round CloudCopy::Write so that text it would not produce can be stored. The stream is a
    // temporary and closes at the end of the statement, so the text is in the file before anyone
    // reads it.
    void WriteRaw(const std::string& text) {
        std::filesystem::create_directories(dir);
        std::ofstream(CloudCopy::File()) << text;
    }
};

TEST_F(Cloud, MergeRule) {
    dm->gunsInGame = 2;
    ClearSkins();
    dm->SetGunSkin(0, 0, 1);
    dm->SetGunSkin(1, 2, -4);  // a video count, not owned
    EXPECT_EQ(CloudProgressNodeScript::CountGunsLocal(*dm), 1);
    struct Case {
        std::string server;
        int count;
        std::string merged;
    };
    // The rows build on each other, because MergeGuns also stores what it gains in the profile.
    // Row two adds skin 3 of gun 0, and row three still shows it beside its own three skins.
    // Reordering the rows changes the expected texts.
    const Case cases[] = {
        {"", 0, "1,0,0,0,0;0,0,0,0,0"},
        {"0,0,0,1", 1, "1,0,0,1,0;0,0,0,0,0"},                          // short group, missing gun
        {"0,,2,x,1;1,1,0", 3, "1,0,0,1,1;1,1,0,0,0"},                   // empty, 2 and junk are not owned
        {"0,0,0,0,0,1;0,0,0,0,0;1,1,1,1,1", 0, "1,0,0,1,1;1,1,0,0,0"},  // skin 5 and gun 2 take no part
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CloudProgressNodeScript::CountGunsServer(*dm, c.server), c.count) << c.server;
        EXPECT_EQ(CloudProgressNodeScript::MergeGuns(*dm, c.server), c.merged) << c.server;
    }
    EXPECT_EQ(dm->GetGunSkin(0, 3), 1);
    EXPECT_EQ(dm->GetGunSkin(1, 2), -4);  // "0" in the cloud leaves the video count alone
    dm->gunsInGame = 16;
    const std::string all = CloudProgressNodeScript::MergeGuns(*dm, "1");
    // Sixteen groups of five skins have 15 semicolons between them and 4 commas in each. Only
    // separators are counted, since the guns beyond the first two were not cleared here.
    EXPECT_EQ(std::count(all.begin(), all.end(), ';'), 15);
    EXPECT_EQ(std::count(all.begin(), all.end(), ','), 16 * 4);
}

TEST_F(Cloud, TwoInstallsSharingTheFolderMergeBothWays) {
    ClearSkins();
    kx::GameObject* go = kx::GameObject::Create("Cloud");
    auto* panel = go->AddComponent<CloudProgressNodeScript>();
    // Install A owns gun 0 skin 1 at level 7.
    dm->SetGunSkin(0, 1, 1);
    dm->SetCurLevel(6);
    // The folder is still empty, so the panel finds no copy; Next then writes the first one.
    panel->OpenNode(2);
    EXPECT_FALSE(panel->cloudFound);
    panel->Next();
    EXPECT_EQ(panel->curIndex, 3);
    ASSERT_TRUE(CloudCopy::Read().has_value());
    // Install B owns gun 3 skin 2 only, at level 3.
    ClearSkins();
    // One profile plays both installs in turn: its skins are cleared and set to what the other
    // device would hold.
    dm->SetGunSkin(3, 2, 1);
    dm->SetCurLevel(2);
    panel->OpenNode(2);
    EXPECT_TRUE(panel->cloudFound);
    ASSERT_TRUE(panel->MergeData());
    EXPECT_EQ(dm->GetGunSkin(0, 1), 1);  // from the cloud
    EXPECT_EQ(dm->curLevel(), 2);        // the level is compared, not taken
    const auto copy = CloudCopy::Read();
    ASSERT_TRUE(copy.has_value());
    // The copy keeps the higher of the two levels, 6 against 2.
    EXPECT_EQ(copy->level, 6);
    EXPECT_EQ(CloudProgressNodeScript::CountGunsServer(*dm, copy->guns), 2);
    // Each gun takes 10 characters with its semicolon, so 24 characters cover guns 0 and 1 and the
    // start of gun 2.
    EXPECT_EQ(copy->guns.substr(0, 24), "0,1,0,0,0;0,0,0,0,0;0,0,");
    // Back on A: it gains B's skin.
    ClearSkins();
    dm->SetGunSkin(0, 1, 1);
    ASSERT_TRUE(panel->MergeData());
    EXPECT_EQ(dm->GetGunSkin(3, 2), 1);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1) << "a temporary file was left";
}

TEST_F(Cloud, TwoWritersAtOnceEachReplaceTheWholeCopy) {
    constexpr int kWrites = 200;
    // Long texts of a single digit make a file mixed from both writers, or cut short, easy to
    // recognise.
    const std::string gunsA(400, '1'), gunsB(400, '0');
    std::atomic<int> failed{0};
    const auto writer = [&](int base, const std::string& guns) {
        for (int i = 0; i < kWrites; ++i)
            if (!CloudCopy::Write({base + i, guns})) ++failed;
    };
    // The level ranges, 1000 to 1199 and 5000 to 5199, do not overlap, so a level tells which
    // writer made the copy.
    std::thread a(writer, 1000, gunsA), b(writer, 5000, gunsB);
    // A reader meanwhile only ever sees a whole copy of one writer.
    int seen = 0;
    while (seen < 50) {
        // A read before the first write finds nothing and is not counted. Once the writers are
        // done the last copy stays, so the loop still reaches 50.
        if (const auto copy = CloudCopy::Read()) {
            ++seen;
            const bool fromA = copy->level >= 1000 && copy->level < 1000 + kWrites && copy->guns == gunsA;
            const bool fromB = copy->level >= 5000 && copy->level < 5000 + kWrites && copy->guns == gunsB;
            ASSERT_TRUE(fromA || fromB) << copy->level;
        }
    }
    a.join();
    b.join();
    EXPECT_EQ(failed.load(), 0);
    const auto last = CloudCopy::Read();
    ASSERT_TRUE(last.has_value());
    // Each writer counts upwards, so the surviving copy is the final one of whichever finished
    // last, 1199 or 5199.
    EXPECT_TRUE(last->level == 1000 + kWrites - 1 || last->level == 5000 + kWrites - 1) << last->level;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1) << "a temporary file was left";
}

TEST_F(Cloud, DamagedCopyIsIgnored) {
    ClearSkins();
    dm->SetGunSkin(0, 0, 1);
    // In turn: text cut off inside a key, an array instead of an object, a level that is not a
    // number, and a negative level.
    const char* damaged[] = {"{\"UserGameLevel\": 4, \"UserGameGu", "[1,2]",
                             "{\"UserGameLevel\": \"x\", \"UserGameGuns\": \"1\"}",
                             "{\"UserGameLevel\": -2, \"UserGameGuns\": \"1\"}"};
    for (const char* text : damaged) {
        WriteRaw(text);
        EXPECT_FALSE(CloudCopy::Read().has_value()) << text;
    }
    kx::GameObject* go = kx::GameObject::Create("Cloud");
    auto* panel = go->AddComponent<CloudProgressNodeScript>();
    panel->OpenNode(2);
    // To the panel a damaged copy is the same as none.
    EXPECT_FALSE(panel->cloudFound);
    // Syncing replaces the damaged copy with this device's progress.
    ASSERT_TRUE(panel->MergeData());
    const auto copy = CloudCopy::Read();
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(CloudProgressNodeScript::CountGunsServer(*dm, copy->guns), 1);
}

}  // namespace

// The real "Start" scene offers the panel once, after the first tutorial.
#include "app/scenes/SceneRegistry.h"
#include "engine/core/SceneManager.h"
#include "screens/StartCanvasController.h"

namespace {

TEST_F(Cloud, OfferedOnceAfterTheFirstTutorial) {
    kestrix::RegisterScenes();
    // These flags have to be set before the scene loads, since the offer is decided while it
    // starts.
    dm->SetFirstTutorCompleted(true);
    dm->SetShowTutor(false);
    dm->SetTermsAndPrivacyAccepted(true);
    dm->showCrossAfterTutor = true;
    kx::SceneManager::LoadScene("Start");
    Frames(2);
    StartCanvasController* m = StartCanvasController::instance();
    ASSERT_NE(m, nullptr);
    ASSERT_NE(m->cloudProgress, nullptr);
    EXPECT_TRUE(m->cloudProgress->node1->activeSelf());
    // Showing the panel uses the flag up, which is why the second load below does not offer it
    // again.
    EXPECT_FALSE(dm->showCrossAfterTutor);
    m->BackPressed();
    EXPECT_FALSE(m->cloudProgress->node1->activeSelf());
    kx::SceneManager::LoadScene("Start");
    Frames(2);
    // The controller is fetched again because m belongs to the scene that was just replaced.
    EXPECT_FALSE(StartCanvasController::instance()->cloudProgress->node1->activeSelf());
}

}  // namespace

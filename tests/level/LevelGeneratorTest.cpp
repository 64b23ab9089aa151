// The level generator's markers (the exit scaled to the view, the three stars parked and moved)
// and the authoring aids (the section builder's preview record and nodes, the reader's log line).
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Logger.h"
#include "engine/core/TemplateLibrary.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "level/LevelGenerator.h"
#include "level/SectionBuilder.h"
#include "level/SectionReader.h"
#include "support/EngineFixture.h"

namespace {

using kx::Vector3;

class Generator : public EngineTest {
protected:
    // Registers two templates and wires them to a fresh generator through the names in maps. The
    // base set-up comes first because the lines after it create engine objects.
    void SetUp() override {
        EngineTest::SetUp();
        // An exit sprite 2 units high (4 x 4 pixels at 2 per unit) and a star that is an empty object.
        auto sprite = kx::Sprite::Create(std::make_shared<kx::Texture>(4, 4), 2.0f);
        // The sprite is captured by value, so the template keeps its own copy after this local
        // goes out of scope. The star template needs no such capture.
        library.Add(kx::Template("exit", [sprite](kx::Transform* parent) {
            kx::GameObject* go = kx::GameObject::Create("exit", parent);
            go->AddComponent<kx::SpriteRenderer>(sprite);
            return go;
        }));
        library.Add(kx::Template("star", [](kx::Transform* parent) { return kx::GameObject::Create("star", parent); }));
        lg = kx::GameObject::Create("generator")->AddComponent<LevelGenerator>();
        // The generator gets a pointer to the fixture's library, not a library of its own, so the
        // member has to live as long as lg is used.
        lg->templates = &library;
        lg->maps.exit = "exit";
        lg->maps.star = "star";
    }
    kx::Camera* Camera(float z) {
        auto* cam = kx::GameObject::Create("camera")->AddComponent<kx::Camera>();
        cam->transform().SetPosition({0, 3, z});
        cam->fieldOfView = 60;
        return cam;
    }
    kx::TemplateLibrary library;
    LevelGenerator* lg = nullptr;
};

void ExpectNear(Vector3 a, Vector3 b, float tol = 0.005f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// At distance 20 the view is 2 * 20 * tan(30) = 23.09 high and, times 540 / 960, 12.99 wide. The
// exit sprite is 2 units wide, so it needs a scale of 12.99 / 2 = 6.495, which the tolerance of
// 0.005 accepts as 6.50.
TEST_F(Generator, ExitSpansTheViewAtTheCoursePlane) {
    Camera(-20);  // 60 degrees, aspect 540 / 960: the view is 12.99 wide at z = 0
    lg->CreateExit(30);
    ASSERT_NE(lg->levelFinish, nullptr);
    kx::Transform& t = lg->levelFinish->gameObject().transform();
    ExpectNear(t.localScale(), {6.50f, 6.50f, 1});
    ExpectNear(t.position(), {0, 30, 0});
    EXPECT_EQ(t.parent(), &lg->transform());
    lg->GameScale = 2;
    // The height passed in is multiplied by GameScale: 12 * 2 gives y 24. The exit is moved in
    // place and not created again.
    lg->CorrectExit(12);
    ExpectNear(t.position(), {0, 24, 0});
}

// The two faults end differently. Without a camera the exit is still created and keeps scale 1,
// while an unknown template name leaves levelFinish null.
TEST_F(Generator, ExitFaultsAreLoggedAndLeaveNoScale) {
    kx::LogCapture log;
    lg->CreateExit(5);  // no camera
    EXPECT_TRUE(log.Contains("no main camera"));
    ASSERT_NE(lg->levelFinish, nullptr);
    EXPECT_EQ(lg->levelFinish->gameObject().transform().localScale(), Vector3(1, 1, 1));
    lg->maps.exit = "nothing";
    // Cleared by hand because the first call left a valid exit here, which would hide whether the
    // failing call sets one.
    lg->levelFinish = nullptr;
    lg->CreateExit(5);
    EXPECT_TRUE(log.Contains("no exit template 'nothing'"));
    EXPECT_EQ(lg->levelFinish, nullptr);
    lg->CorrectExit(3);  // nothing to move, nothing breaks
}

TEST_F(Generator, StarsWaitParkedUntilTheirFloorIsPlaced) {
    lg->CreateStars();
    ASSERT_EQ(lg->levelObjects.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(lg->starsTR[static_cast<std::size_t>(i)], nullptr);
        // starsTR and levelObjects must stay index for index the same stars, since CorrectStar is
        // checked through starsTR alone.
        EXPECT_EQ(lg->starsTR[static_cast<std::size_t>(i)],
                  &lg->levelObjects[static_cast<std::size_t>(i)]->transform());
        EXPECT_EQ(lg->starsTR[static_cast<std::size_t>(i)]->position(), LevelGenerator::kStarParking);
    }
    // The last argument is the star's index from 0, so 1 moves the middle star and its neighbours
    // must stay parked.
    lg->CorrectStar(1.5f, 27.0f, 1);
    EXPECT_EQ(lg->starsTR[1]->position(), Vector3(1.5f, 27.0f, 0));
    EXPECT_EQ(lg->starsTR[0]->position(), LevelGenerator::kStarParking);
    EXPECT_EQ(lg->starsTR[2]->position(), LevelGenerator::kStarParking);
    kx::LogCapture log;
    // Three stars give the indexes 0 to 2, so 3 is the first one out of range and is answered with
    // a log line.
    lg->CorrectStar(0, 0, 3);
    EXPECT_TRUE(log.Contains("no star 3"));
}

// The name s_03_07 gives Section_3_7, so leading zeros are dropped. In a map 4 wide and 3 high,
// the 23 at column 0, row 0 lands at (0 - 2, 3 - 0) and the one at column 3, row 2 at (1, 1). Only
// the two Balka1 objects get nodes. The rotator and the tile with code 1 add none.
TEST_F(Generator, SectionBuilderPreviewsTheMap) {
    auto* builder = kx::GameObject::Create("builder")->AddComponent<SectionBuilder>();
    builder->section = {"s_03_07", R"({"layers": [
        {"width": 4, "height": 3, "data": [23, 0, 0, 0,  0, 0, 1, 0,  0, 0, 0, 23]},
        {"objects": [
          {"name": "Balka1", "x": 64, "y": 32, "properties": {"Distance": 3}},
          {"name": "Rotator2", "x": 0, "y": 0, "properties": {"Distance": 2}},
          {"name": "Balka1", "x": 16, "y": 80, "properties": {"Distance": 2}}]}]})"};
    for (int pass = 0; pass < 2; ++pass) {  // a second run replaces what the first made
        builder->GenerateLvl();
        EXPECT_EQ(builder->gameObject().name(), "Section_3_7");
        EXPECT_EQ(builder->record.sectionHeight, 3);
        EXPECT_EQ(builder->record.sectionIndex, 3);
        EXPECT_EQ(builder->record.bulletPos, (std::vector<Vector3>{{-2, 3, 0}, {1, 1, 0}}));
        kx::Transform& t = builder->transform();
        // Still 2 on the second pass, which shows that the old nodes are gone and not merely
        // joined by new ones.
        ASSERT_EQ(t.childCount(), 2);
        for (int i = 0; i < 2; ++i) EXPECT_EQ(t.GetChild(i)->gameObject().name(), "BalkaNode");
        EXPECT_EQ(t.GetChild(0)->localPosition(), Vector3(0, 2, 4));
        // Pixel (16, 80) at 32 pixels a cell is (0.5, 2.5), so x is 0.5 - 2 = -1.5 and y is 3 -
        // 2.5 = 0.5. Nodes are not snapped to whole cells.
        EXPECT_EQ(t.GetChild(1)->localPosition(), Vector3(-1.5f, 0.5f, 4));
    }
}

TEST_F(Generator, SectionBuilderReportsAMapItCannotRead) {
    auto* builder = kx::GameObject::Create("builder")->AddComponent<SectionBuilder>();
    builder->section = {"s_1_2", "{\"layers\": ["};
    kx::LogCapture log;
    builder->GenerateLvl();
    EXPECT_TRUE(log.Contains("s_1_2")) << "the error names the map";
    // A failed run leaves the object's name as it was, so the rename must not come before the
    // parse has succeeded.
    EXPECT_EQ(builder->gameObject().name(), "builder");
    builder->section = {"nogroup", R"({"layers": [{"width": 1, "height": 1, "data": [0]}]})"};
    builder->GenerateLvl();
    EXPECT_TRUE(log.Contains("nogroup: the name is not <prefix>_<group>_<number>"));
}

TEST_F(Generator, SectionReaderLogsItsMapWhenActivated) {
    kx::LogCapture log;
    kx::GameObject* go = kx::GameObject::Create("reader");
    // Switched off before the component is added, so the reader cannot log until its section has
    // been assigned and the object is turned on.
    go->SetActive(false);
    go->AddComponent<SectionReader>()->section = {"r_1_1", "{\"layers\": []}"};
    EXPECT_FALSE(log.Contains("{\"layers\": []}"));
    go->SetActive(true);
    EXPECT_TRUE(log.Contains("{\"layers\": []}"));
}

}  // namespace

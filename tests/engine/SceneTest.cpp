// Scene loads: unloading, persistence, background loads with held activation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Logger.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "support/EngineFixture.h"

using namespace kx;

namespace {

// Checks how scene loads replace objects, when they take effect and what they report. The fixture
// registers two scenes whose builders each create one marker, and the markers write their
// life-cycle calls into this shared journal. Comparing the journal with an expected list proves
// both which objects were touched and in what order. It is global, so it is cleared before each
// test and again wherever earlier entries would get in the way.
std::vector<std::string> journal;

class Marker : public Component {
public:
    std::string tag;

protected:
    void Awake() override { journal.push_back(tag + ".Awake"); }
    void OnDisable() override { journal.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(tag + ".OnDestroy"); }
};

// The tag is set only after AddComponent returns. The journal still expects "menu.Awake", so
// during a load Awake has to run after the scene's builder has configured its objects.
void MakeMarker(const std::string& tag) { GameObject::Create(tag)->AddComponent<Marker>()->tag = tag; }

class Scenes : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        journal.clear();
        SceneManager::Register(0, "Splash", [](Scene&) { MakeMarker("splash"); });
        SceneManager::Register(1, "Start", [](Scene&) { MakeMarker("menu"); });
    }
};

TEST_F(Scenes, LoadingReplacesTheSceneAndKeepsPersistentObjects) {
    SceneManager::LoadScene(0);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Splash");
    GameObject* cover = GameObject::Create("cover");
    cover->AddComponent<Marker>()->tag = "cover";
    DontDestroyOnLoad(cover);
    // Drops the entries from the first load and from creating the cover, so the journal holds only
    // what the next load does.
    journal.clear();

    // Moves the level clock away from zero, so the zero read after the load shows that the load
    // restarted it.
    Frames(30);
    SceneManager::LoadScene("Start");  // between frames: at once
    // The old scene is disabled and destroyed before the new one wakes. The cover has no entry, so
    // the load did not even disable it.
    EXPECT_EQ(journal, (std::vector<std::string>{"splash.OnDisable", "splash.OnDestroy", "menu.Awake"}));
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
    EXPECT_FLOAT_EQ(Time::timeSinceLevelLoad(), 0.0f);
    EXPECT_NE(FindObjectOfType<Marker>(), nullptr);
    EXPECT_EQ(FindObjectsOfType<Marker>().size(), 2u) << "the menu marker and the persistent cover";
}

TEST_F(Scenes, ALoadAskedForDuringAFrameHappensAtItsEnd) {
    struct Asker : Component {
        bool seenAfter = false;
        void Update() override {
            SceneManager::LoadScene(1);
            // True only if the old scene is still active right after the request. A second frame
            // would find scene 1 here and overwrite it with false, so the test runs one frame.
            seenAfter = SceneManager::GetActiveScene().buildIndex() == 0;
        }
    };
    SceneManager::LoadScene(0);
    Asker* asker = GameObject::Create("asker")->AddComponent<Asker>();
    // Keeps the asker alive through the load it requests, so its flag can still be read
    // afterwards.
    DontDestroyOnLoad(&asker->gameObject());
    Frames(1);
    EXPECT_TRUE(asker->seenAfter);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
}

TEST_F(Scenes, ABackgroundLoadHeldBackWaitsAtNinetyPercent) {
    SceneManager::LoadScene(0);
    auto op = SceneManager::LoadSceneAsync("Start");
    ASSERT_TRUE(op);
    op->allowSceneActivation = false;
    Frames(20);
    // Held activation keeps progress at 0.9 however many frames pass, and isDone stays false, so a
    // caller waiting for isDone must first allow activation.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Splash");
    op->allowSceneActivation = true;
    // Releasing the flag does not switch scenes at once; the change comes with the next frame.
    Frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Start");
}

TEST_F(Scenes, AnUnknownSceneIsReportedAndChangesNothing) {
    SceneManager::LoadScene(0);
    LogCapture log;
    SceneManager::LoadScene("Nowhere");
    // A failed background load returns null, so callers have to test the operation before using
    // it.
    EXPECT_EQ(SceneManager::LoadSceneAsync(7), nullptr);
    EXPECT_TRUE(log.Contains("'Nowhere' is not registered"));
    EXPECT_TRUE(log.Contains("build index 7"));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Splash");
}

TEST_F(Scenes, ANameTypedInAnyCaseFindsItsScene) {
    EXPECT_EQ(SceneManager::NameIgnoringCase("start"), "Start");
    EXPECT_EQ(SceneManager::NameIgnoringCase("SPLASH"), "Splash");
    // Only case is ignored: "Star" begins "Start" but is not a match.
    EXPECT_EQ(SceneManager::NameIgnoringCase("Star"), "");
}

}  // namespace

// The gallery scene builds headless and every control in it answers a tap without a fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/scenes/UiGalleryScene.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullBackend.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Logger.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "profile/SPrefs.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"
#include "ui/UIButton.h"
#include "ui/UIPopUpScript.h"

namespace {

// Loading the scene plays sound and reads the profile, so SetUp starts null audio and opens a
// temporary store first.
class GalleryTest : public EngineTest {
public:
    void SetUp() override {
        EngineTest::SetUp();
        {
            kx::LogCapture quiet;
            kx::AudioSystem::Start(kx::AudioSystem::Mode::Null);
        }
        ASSERT_TRUE(SPrefs::Open(dir / "prefs.db"));  // the profile the gallery places reads from here
        kestrix::RegisterUiGalleryScene();
        kx::SceneManager::LoadScene(std::string(kestrix::kUiGallerySceneName));
        Frames(2);
    }
    // The store closes last, so it is still open while the base fixture tears down.
    void TearDown() override {
        EngineTest::TearDown();
        SPrefs::Close();
    }
    // Matches the GameObject's name, not its visible label, and returns null when none fits; the
    // pop-up test dereferences the result unchecked.
    static UIButton* ButtonNamed(const std::string& name) {
        for (UIButton* b : kx::FindObjectsOfType<UIButton>())
            if (b->gameObject().name() == name) return b;
        return nullptr;
    }
    // Presses the centre of the element's screen rect, holding for three frames and allowing three
    // more after the lift for the handlers to run.
    static void Tap(const kx::Component& c) {
        const kx::Vector2 p = c.GetComponent<kx::RectTransform>()->screenRect().center();
        kx::Input::Simulate::TouchDown(0, p);
        Frames(3);
        kx::Input::Simulate::TouchUp(0, p);
        Frames(3);
    }
    // Counts every start the backend has logged so far, so expectations are running totals:
    // popup_up is 1 after loading and 2 after Show.
    static int Played(const std::string& clip) {
        const auto starts = kx::AudioSystem::nullBackend()->Starts();
        return static_cast<int>(
            std::count_if(starts.begin(), starts.end(), [&](const auto& e) { return e.clip == clip; }));
    }

    TempDir dir;
};

TEST_F(GalleryTest, EveryControlAnswersATapWithoutAFault) {
    kx::LogCapture log;
    const std::vector<UIButton*> buttons = kx::FindObjectsOfType<UIButton>();
    ASSERT_GE(buttons.size(), 9u);
    // The list is gathered once, but activity is checked just before each tap because an earlier
    // tap can hide objects, as Continue hides the pop-up.
    for (UIButton* b : buttons)
        if (b->gameObject().activeInHierarchy()) Tap(*b);
    // 720 frames, 12 seconds at 60 frames per second.
    Frames(12 * 60);  // warnings come and go, the entry group replays
    // Only error lines fail the test; warnings are tolerated.
    for (const auto& line : log.Lines()) EXPECT_NE(line.level, kx::LogLevel::Error) << line.text;
}

TEST_F(GalleryTest, ThePopUpClosesAndOpensWithItsCues) {
    UIPopUpScript* pop = kx::FindObjectOfType<UIPopUpScript>();
    ASSERT_NE(pop, nullptr);
    Frames(30);
    const int opened = Played("popup_up");
    EXPECT_EQ(opened, 1) << "shown at the start";
    Tap(*ButtonNamed("Continue"));
    EXPECT_FALSE(pop->gameObject().activeSelf());
    EXPECT_EQ(Played("play_btn"), 1);
    EXPECT_EQ(Played("popup_down"), 1);
    Tap(*ButtonNamed("Show"));
    EXPECT_TRUE(pop->gameObject().activeSelf());
    EXPECT_EQ(Played("popup_up"), 2);
    EXPECT_EQ(Played("btn_click"), 1) << "SHOW clicks; CONTINUE is a play button";
}

}  // namespace

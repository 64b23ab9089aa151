/*
 * Loads the demo scene and drives it with simulated touches, reading the outcome from the Status
 * text. The fixture finds the canvas among the scene's root objects, and the tests look up
 * elements by path beneath it. Touch points come from each element's screen rect, so layout, hit
 * testing and handlers are exercised together.
 */
#include <gtest/gtest.h>

#include "app/scenes/UiTestScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/window/Screen.h"
#include "support/EngineFixture.h"

namespace {

// The demo scene on the headless 540 x 960 viewport: taps land through the real screen mapping.
class UiTestSceneTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        kx::Screen::Reset();
        kestrix::RegisterUiTestScene();
        kx::SceneManager::LoadScene(kestrix::kUiTestSceneName);
        Frames(1);
        for (kx::GameObject* o : kx::SceneManager::GetActiveScene().GetRootGameObjects())
            if (o->name() == "Canvas") canvas = &o->transform();
        // A missing canvas ends SetUp here, before the lookup below would dereference null.
        ASSERT_NE(canvas, nullptr);
        status = canvas->Find("Status")->gameObject().GetComponent<kx::Text>();
    }
    // The path is relative to the canvas, with a slash between parent and child, and must exist
    // because the result is dereferenced.
    kx::RectTransform& Rect(const char* path) {
        return *canvas->Find(path)->gameObject().GetComponent<kx::RectTransform>();
    }
    static void Tap(kx::Vector2 p) {
        kx::Input::Simulate::TouchDown(0, p);
        Frames(1);
        kx::Input::Simulate::TouchUp(0, p);
        Frames(2);
    }

    kx::Transform* canvas = nullptr;
    kx::Text* status = nullptr;
};

TEST_F(UiTestSceneTest, ButtonsCountTapsAndTheLockedOneIgnoresThem) {
    Tap(Rect("Play/Label").screenRect().center());  // on the label: the tap reaches the button above it
    Tap(Rect("Play").screenRect().center());
    EXPECT_EQ(status->text(), "PLAY tapped 2 times");
    Tap(Rect("Locked").screenRect().center());
    EXPECT_EQ(status->text(), "PLAY tapped 2 times");
}

TEST_F(UiTestSceneTest, TappingTheTermsLinkNamesIt) {
    kx::Text* terms = canvas->Find("Terms")->gameObject().GetComponent<kx::Text>();
    const kx::TextLayout& layout = terms->layout();
    const float scale = 0.5f;  // 540 x 960 against the 1080 x 1920 reference
    for (const kx::TextLayout::Glyph& g : layout.glyphs())
        if (g.link == 0) {
            const kx::TextLayout::Line& line = layout.lines()[static_cast<size_t>(g.line)];
            // Aims at the middle of the first linked glyph: origin x 100 with advance 20 gives
            // 110, and a line from 0 to 40 gives 20. Scaling by 0.5 makes that (55, 10) screen
            // pixels from the rect's minimum corner.
            const kx::Vector2 local(g.origin.x + 0.5f * g.advance, 0.5f * (line.top + line.bottom));
            Tap(Rect("Terms").screenRect().min() + local * scale);
            break;
        }
    EXPECT_EQ(status->text(), "link tapped: terms");
}

}  // namespace

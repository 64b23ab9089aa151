// The tall-screen layout switch, the safe area and link taps on a rich text.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Logger.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/CVScreenSafeArea.h"
#include "ui/TextLinkHandle.h"
#include "ui/iPhoneXFix.h"

using kx::Vector2;

namespace {

class LayoutTest : public UiTest {
public:
    // A main camera whose area on the headless 540 x 960 screen is `widthPx` x `heightPx`.
    static kx::Camera* CameraOf(int widthPx, int heightPx) {
        auto* cam = kx::GameObject::Create("Main Camera")->AddComponent<kx::Camera>();
        // The camera's area is given in fractions of the screen, so 443 pixels become 443 / 540 =
        // 0.82 of the width. This varies the aspect ratio without changing the screen itself.
        cam->rect = {0, 0, static_cast<float>(widthPx) / 540.0f, static_cast<float>(heightPx) / 960.0f};
        return cam;
    }
};

// One camera area in pixels and whether the tall layout is expected for it.
struct AspectCase {
    const char* name;
    int widthPx;
    int heightPx;
    bool tall;
};

// The limit is strict: 479 / 960 is just under 0.5 and counts as tall, while 480 / 960 is exactly
// 0.5 and does not.
TEST_F(LayoutTest, TallLayoutOnlyBelowHalfAsWideAsHigh) {
    const AspectCase cases[] = {
        {"9:19.5 phone (0.46)", 443, 960, true},  {"just under 1:2", 479, 960, true}, {"exactly 1:2", 480, 960, false},
        {"9:16 phone (0.5625)", 540, 960, false}, {"3:4 tablet", 540, 720, false},
    };
    for (const AspectCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();  // a fresh world and canvas per case
        kx::Camera* cam = CameraOf(c.widthPx, c.heightPx);
        // The switch has to measure this case's camera, so the case stops here if another one is
        // the main camera.
        ASSERT_EQ(kx::Camera::main(), cam);
        kx::RectTransform* badge = Element("badge", {100, 100}, {50, 50});
        auto* second = kx::Canvas::Create("Second");

        auto* fix = kx::GameObject::Create("Fix")->AddComponent<iPhoneXFix>();
        // An entry holds the element, its ordinary position and its tall-screen position. The
        // badge starts at (100, 100), which is neither, so both outcomes show that it was moved.
        fix->objects.push_back({badge, {100, 1800}, {100, 1700}});
        // The second canvas shows that the whole list is served, and the null entry that a gap in
        // it is skipped.
        fix->canvasScalers = {canvas, second, nullptr};
        fix->scaleCanvas = true;
        // Starts halfway so that a result of 0 or 1 must have been written by the component.
        canvas->matchWidthOrHeight = 0.5f;
        Frames(1);

        EXPECT_EQ(fix->isPhoneX, c.tall);
        EXPECT_EQ(badge->anchoredPosition(), c.tall ? Vector2(100, 1700) : Vector2(100, 1800));
        EXPECT_EQ(canvas->matchWidthOrHeight, c.tall ? 0.0f : 1.0f) << "tall screens fit the width";
        EXPECT_EQ(second->matchWidthOrHeight, canvas->matchWidthOrHeight);
    }
}

TEST_F(LayoutTest, RecordsAndAppliesBothLayoutsByHandWithoutTouchingTheFlag) {
    CameraOf(540, 960);
    kx::RectTransform* a = Element("a", {10, 20}, {5, 5});
    kx::RectTransform* b = Element("b", {30, 40}, {5, 5});
    auto* fix = kx::GameObject::Create("Fix")->AddComponent<iPhoneXFix>();
    // The entries name their elements and leave both positions to be recorded below. The null one
    // goes through every save and show call of this test and must not upset them.
    fix->objects = {{a}, {b}, {nullptr}};
    fix->canvasScalers = {canvas};
    // Saving reads where the elements stand now, so they have to be moved between the two saves: a
    // is recorded at (10, 20) for the ordinary layout and at (11, 21) for the tall one.
    fix->SaveForNormal();
    a->SetAnchoredPosition({11, 21});
    b->SetAnchoredPosition({31, 41});
    fix->SaveForIphoneX();
    Frames(1);  // ordinary screen: back to the ordinary layout; no scaleCanvas, so the match stays
    EXPECT_EQ(a->anchoredPosition(), Vector2(10, 20));
    EXPECT_EQ(b->anchoredPosition(), Vector2(30, 40));
    EXPECT_EQ(canvas->matchWidthOrHeight, 0.0f);

    // Showing a layout by hand moves the elements at once, with no frame in between, and leaves
    // isPhoneX as the aspect ratio set it.
    fix->ShowForIphoneX();
    EXPECT_EQ(a->anchoredPosition(), Vector2(11, 21));
    EXPECT_EQ(b->anchoredPosition(), Vector2(31, 41));
    EXPECT_FALSE(fix->isPhoneX);
    // Clearing forgets the entries but does not move the elements, so a keeps its tall-screen
    // position even after the next ShowForNormal.
    fix->ClearData();
    EXPECT_TRUE(fix->objects.empty());
    EXPECT_TRUE(fix->canvasScalers.empty());
    fix->ShowForNormal();  // nothing left to move
    EXPECT_EQ(a->anchoredPosition(), Vector2(11, 21));
}

TEST(ScreenSafeArea, IsTheWholeScreen) { EXPECT_EQ(CVScreenSafeArea::GetScreenSafeRect(), (kx::Rect{0, 0, 1, 1})); }

// Puts a label with two links on the canvas and records each click its handler raises, in order.
// Links are numbered from 0 as they appear in the text.
class TextLinkTest : public UiTest {
public:
    // Keeps copies of the strings, since the listener receives them by reference and the tests
    // compare them later.
    struct Click {
        std::string id;
        std::string text;
        int index;
    };

    void SetUp() override {
        UiTest::SetUp();
        // A fatal failure in SetUp makes the framework skip the test body, so no test runs on a
        // label that was not created.
        ASSERT_NE(kx::Font::Default(), nullptr) << "DejaVu Sans must be installed (package fonts-dejavu-core)";
        // The box spans 40 to 1040 across and 860 to 1060 up, which is what the taps beside and
        // above the text rely on.
        label = Element("terms", {540, 960}, {1000, 200})
                    ->gameObject()
                    .AddComponent<kx::Text>(
                        "Read our <link=\"terms\">Terms</link> and <link=\"privacy\">Privacy Policy</link>.");
        label->SetFontSize(50);
        handle = label->gameObject().AddComponent<TextLinkHandle>();
        handle->onLinkClick()->Add([this](const std::string& id, const std::string& text, int index) {
            clicks.push_back({id, text, index});
        });
    }

    // The screen point in the middle of glyph `i` of the label.
    Vector2 GlyphPoint(int i) {
        const kx::TextLayout& layout = label->layout();
        const kx::TextLayout::Glyph& g = layout.glyphs()[static_cast<size_t>(i)];
        const kx::TextLayout::Line& line = layout.lines()[static_cast<size_t>(g.line)];
        const kx::RectTransform* rt = label->rectTransform();
        // Glyph and line coordinates count from the bottom-left corner of the box, whereas the
        // transform works from the pivot, so the corner rect().min() is added first.
        const Vector2 local =
            rt->rect().min() + Vector2(g.origin.x + g.advance * 0.5f, (line.top + line.bottom) * 0.5f);
        const kx::Vector4 world = rt->localToWorld() * kx::Vector4(local, 0, 1);
        return {world.x, world.y};
    }
    // The first glyph of link `link` (-1: the first glyph outside any link).
    int GlyphOf(int link) {
        // Spaces are passed over because a tap should aim at something visible. A result of -1
        // means there was no match and is not an index for GlyphPoint.
        const auto glyphs = label->layout().glyphs();
        for (size_t i = 0; i < glyphs.size(); ++i)
            if (glyphs[i].link == link && glyphs[i].codepoint > ' ') return static_cast<int>(i);
        return -1;
    }

    kx::Text* label = nullptr;
    TextLinkHandle* handle = nullptr;
    std::vector<Click> clicks;
};

TEST_F(TextLinkTest, ATapOnALinkRaisesItOnceAndATapElsewhereRaisesNothing) {
    ASSERT_EQ(label->linkCount(), 2);
    Tap(GlyphPoint(GlyphOf(-1)));  // "Read": on the text, on no link
    Tap({540, 1500});              // above the text
    Tap({1070, 960});              // beside it, level with the links
    EXPECT_TRUE(clicks.empty());

    // Three glyphs on from the "P" is the "v" of "Privacy", well inside the link.
    Down(GlyphPoint(GlyphOf(1) + 3));
    Frames(5);  // holding the finger there raises nothing more
    Up(GlyphPoint(GlyphOf(1) + 3));
    // Checked after the release, so a click raised both on touching and on letting go would be
    // counted twice and fail here.
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].id, "privacy");
    EXPECT_EQ(clicks[0].text, "Privacy Policy");
    EXPECT_EQ(clicks[0].index, 1);

    Tap(GlyphPoint(GlyphOf(0)));
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[1].id, "terms");
    EXPECT_EQ(clicks[1].index, 0);
}

TEST_F(TextLinkTest, OnlyThePrimaryTouchAndOnlyWithAnEvent) {
    const Vector2 onTerms = GlyphPoint(GlyphOf(0));
    // The first finger goes down on empty space and stays there, so the touch on the link is truly
    // a second one. Both are lifted before the next part, whose tap is a primary touch again.
    kx::Input::Simulate::TouchDown(0, {100, 100});  // the primary finger, away from the text
    Frames(1);
    Down(onTerms, 1);  // a second finger on the link
    EXPECT_TRUE(clicks.empty());
    Up(onTerms, 1);
    Up({100, 100}, 0);

    handle->SetOnLinkClick(nullptr);
    Tap(onTerms);  // no event object: nothing to raise, nothing breaks
    EXPECT_TRUE(clicks.empty());
}

TEST_F(TextLinkTest, AListenerThatRewritesTheTextSeesTheTappedLink) {
    std::vector<std::string> seen;
    handle->onLinkClick()->Add([this](const std::string&, const std::string&, int) {
        // Reading the layout straight away rebuilds the links from the new text before the second
        // listener runs. That listener must still get the tapped link's id and text, so these may
        // not refer to the label's current links.
        label->SetText("<link=\"x\">other</link>"), (void)label->layout();
    });
    handle->onLinkClick()->Add(
        [&seen](const std::string& id, const std::string& text, int) { seen.push_back(id + "/" + text); });
    Tap(GlyphPoint(GlyphOf(0)));
    EXPECT_EQ(seen, (std::vector<std::string>{"terms/Terms"}));
}

TEST_F(TextLinkTest, AWorldSpaceTextIsHitThroughTheMainCamera) {
    // A panel 8 units ahead, turned 30 degrees, seen by a perspective camera whose area starts
    // 54 pixels into the 540 x 960 viewport.
    kx::Canvas* world = kx::Canvas::Create("World");
    world->renderMode = kx::Canvas::RenderMode::WorldSpace;
    kx::RectTransform* panel = world->gameObject().GetComponent<kx::RectTransform>();
    panel->SetSizeDelta({1000, 200});
    panel->transform().SetLocalPosition({0.5f, 0.2f, 8});
    panel->transform().SetLocalEulerAngles({0, 30, 0});
    // The scale turns 1000 x 200 canvas units into a panel 4 units wide and 0.8 high.
    panel->transform().SetLocalScale({0.004f, 0.004f, 0.004f});
    kx::RectTransform* rt = kx::RectTransform::Create("sign", panel);
    rt->SetSizeDelta({1000, 200});
    auto* sign = rt->gameObject().AddComponent<kx::Text>("Go <link=\"shop\">to the shop</link> now");
    sign->SetFontSize(60);
    std::vector<std::string> ids;
    rt->gameObject().AddComponent<TextLinkHandle>()->onLinkClick()->Add(
        [&ids](const std::string& id, const std::string&, int) { ids.push_back(id); });
    auto* cam = kx::GameObject::Create("Main Camera")->AddComponent<kx::Camera>();
    cam->rect = {0.1f, 0, 0.9f, 1};
    Frames(1);
    EXPECT_EQ(panel->transform().localPosition(), kx::Vector3(0.5f, 0.2f, 8)) << "placed by its owner";
    // A world-space canvas keeps the size it was given instead of being fitted to the screen, also
    // after a frame has run.
    EXPECT_EQ(panel->rect(), (kx::Rect{-500, -100, 1000, 200}));

    // Where the middle of a glyph of the sign shows in viewport pixels.
    auto seen = [&](bool inLink) {
        const auto& glyphs = sign->layout().glyphs();
        // The sign has one link, number 0, so comparing with 0 tells linked glyphs from the
        // others.
        auto g = std::find_if(glyphs.begin(), glyphs.end(),
                              [&](const auto& x) { return (x.link == 0) == inLink && x.codepoint > ' '; });
        const kx::TextLayout::Line& line = sign->layout().lines()[static_cast<size_t>(g->line)];
        const Vector2 local =
            rt->rect().min() + Vector2(g->origin.x + g->advance * 0.5f, (line.top + line.bottom) * 0.5f);
        // The camera's answer counts from the left edge of its own area, which starts at 0.1 x 540
        // = 54 pixels, so that offset is added to get viewport pixels.
        const kx::Vector3 onScreen =
            cam->WorldToScreenPoint(kx::Vector3(rt->localToWorld() * kx::Vector4(local, 0, 1)));
        return Vector2(onScreen.x + 54, onScreen.y);
    };
    // Both points are worked out while the camera is still enabled, as the last tap reuses onLink
    // after it is switched off.
    const Vector2 onLink = seen(true), offLink = seen(false);
    Tap(offLink);
    EXPECT_TRUE(ids.empty());
    Tap(onLink);
    EXPECT_EQ(ids, std::vector<std::string>{"shop"});
    // The click above therefore cannot have come from the event system's raycast; the link was
    // found through the camera.
    EXPECT_EQ(kx::EventSystem::Instance().Raycast(onLink), nullptr) << "screen raycasts pass a world-space canvas by";

    cam->SetEnabled(false);  // no main camera: nothing to cast through
    Tap(onLink);
    EXPECT_EQ(ids.size(), 1u);
}

TEST_F(TextLinkTest, WithoutACanvasItStaysIdle) {
    // The capture has to exist before the component is added, because the message is expected as
    // soon as that is done.
    kx::LogCapture log;
    auto* orphan = kx::RectTransform::Create("orphan");
    orphan->gameObject().AddComponent<kx::Text>("<link=a>a</link>");
    auto* h = orphan->gameObject().AddComponent<TextLinkHandle>();
    EXPECT_TRUE(log.Contains("is not inside a Canvas"));
    int raised = 0;
    h->onLinkClick()->Add([&raised](const std::string&, const std::string&, int) { ++raised; });
    Tap({0, 0});
    EXPECT_EQ(raised, 0);
}

}  // namespace

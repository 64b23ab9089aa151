/*
 * Checks where rectangles land for given anchors, pivots, sizes and parents, and how the canvas
 * scale follows the screen size. The tests set properties and read the resulting rectangles back
 * directly, with no rebuild in between; the tween test alone has to run frames. Expected numbers
 * assume a root of 1080 x 1920 units at scale 1, except in the canvas scale tests, which vary the
 * screen. Positions on screen count from the bottom-left corner.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/window/Screen.h"

using kx::Rect;
using kx::RectTransform;
using kx::Vector2;
using kx::Vector3;

namespace {

// Compares within a thousandth of a unit, since positions pass through several float steps. The
// label names the case when one of the four values is off.
void ExpectRect(const Rect& r, float x, float y, float w, float h, const char* what) {
    EXPECT_NEAR(r.x, x, 1e-3f) << what;
    EXPECT_NEAR(r.y, y, 1e-3f) << what;
    EXPECT_NEAR(r.width, w, 1e-3f) << what;
    EXPECT_NEAR(r.height, h, 1e-3f) << what;
}

class RectTransformTest : public UiTest {};

TEST_F(RectTransformTest, AnchorsPivotAndSizePlaceTheRectangleOnScreen) {
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Rect screen;
    };
    // The size is the anchor span times the parent's size plus sizeDelta, and the pivot lies at
    // anchoredPosition from the anchors. For the stretched case that is 1080 - 40 = 1040 wide,
    // centred on 540, so it starts at 20. For the top bar the upper edge is 1920 - 50 = 1870, and
    // 200 less gives 1670.
    const Case cases[] = {
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}},
        {"top-right corner, pivot top-right", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {970, 1850, 100, 50}},
        {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {440, 910, 200, 100}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -60}, {20, 30, 1040, 1860}},
        {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, -50}, {0, 200}, {0, 1670, 1080, 200}},
        {"pivot top-left at the centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {100, 100}, {540, 860, 100, 100}},
        {"anchors spanning the left half", {0, 0.25f}, {0.5f, 0.75f}, {0, 0}, {5, 0}, {0, 0}, {5, 480, 540, 960}},
    };
    for (const Case& c : cases) {
        RectTransform* rt = RectTransform::Create(c.name, root);
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta(c.sizeDelta);
        rt->SetAnchoredPosition(c.anchoredPosition);
        ExpectRect(rt->screenRect(), c.screen.x, c.screen.y, c.screen.width, c.screen.height, c.name);
        const Rect local = rt->rect();
        // The local rectangle has its origin at the pivot, so its corner is minus the pivot's
        // share of the size: -0.5 x 200 = -100 for the centred case. Screen sizes can be used
        // because nothing is scaled here.
        EXPECT_NEAR(local.x, -c.pivot.x * c.screen.width, 1e-3f) << c.name;
        EXPECT_NEAR(local.y, -c.pivot.y * c.screen.height, 1e-3f) << c.name;
    }
}

TEST_F(RectTransformTest, WorldCornersRunClockwiseFromBottomLeft) {
    RectTransform* rt = Element("e", {100, 200}, {40, 20});
    Vector3 c[4];
    rt->GetWorldCorners(c);
    // The corners are 20 to each side and 10 above and below the centre (100, 200). The order is
    // bottom left, top left, top right, bottom right.
    EXPECT_EQ(Vector2(c[0]), Vector2(80, 190));
    EXPECT_EQ(Vector2(c[1]), Vector2(80, 210));
    EXPECT_EQ(Vector2(c[2]), Vector2(120, 210));
    EXPECT_EQ(Vector2(c[3]), Vector2(120, 190));
}

TEST_F(RectTransformTest, ChildrenFollowTheirParentsSizeAndPosition) {
    RectTransform* panel = Element("panel", {540, 960}, {400, 300});
    RectTransform* fill = RectTransform::Create("fill", panel);
    fill->SetAnchors({0, 0}, {1, 1});
    fill->SetSizeDelta({-20, -20});
    RectTransform* badge = RectTransform::Create("badge", panel);
    badge->SetAnchors({1, 1}, {1, 1});
    badge->SetPivot({1, 1});
    badge->SetSizeDelta({50, 50});
    // The panel covers 340 to 740 across and 810 to 1110 up. The fill keeps a margin of 10 on each
    // side, half of its -20, and the badge hangs from the corner (740, 1110).
    ExpectRect(fill->screenRect(), 350, 820, 380, 280, "fill");
    ExpectRect(badge->screenRect(), 690, 1060, 50, 50, "badge");

    panel->SetSizeDelta({600, 500});
    panel->SetAnchoredPosition({300, 400});
    // The panel now covers 0 to 600 and 150 to 650. The children's own settings were not touched;
    // their rectangles follow from the parent's when read.
    ExpectRect(fill->screenRect(), 10, 160, 580, 480, "fill after resize");
    ExpectRect(badge->screenRect(), 550, 600, 50, 50, "badge after resize");
}

TEST_F(RectTransformTest, ScaleAndRotationTurnAboutThePivot) {
    RectTransform* corner = Element("corner", {0, 0}, {200, 100});
    corner->SetPivot({0, 0});
    // The position is set again after the pivot, so that (100, 100) places the bottom-left corner.
    // That corner stays put while the size halves.
    corner->SetAnchoredPosition({100, 100});
    corner->transform().SetLocalScale({0.5f, 0.5f, 1});
    ExpectRect(corner->screenRect(), 100, 100, 100, 50, "pivot bottom-left");

    RectTransform* centred = Element("centred", {500, 500}, {200, 100});
    centred->transform().SetLocalScale({0.5f, 0.5f, 1});
    ExpectRect(centred->screenRect(), 450, 475, 100, 50, "pivot centre");
    centred->transform().SetLocalScale({1, 1, 1});
    centred->transform().SetLocalEulerAngles({0, 0, 90});
    // Turned by 90 degrees about (500, 500), the 200 x 100 box becomes 100 wide and 200 high on
    // screen.
    ExpectRect(centred->screenRect(), 450, 400, 100, 200, "quarter turn");

    // A child of a shrunken button shrinks towards the button's pivot as well.
    RectTransform* button = Element("button", {500, 1000}, {300, 100});
    RectTransform* label = RectTransform::Create("label", button);
    label->SetAnchors({0, 0}, {1, 1});
    label->SetSizeDelta({0, 0});
    button->transform().SetLocalScale({0.9f, 0.9f, 1});
    // The label shrinks to 270 x 90 and stays centred on the button: 500 - 135 = 365 and 1000 - 45
    // = 955.
    ExpectRect(label->screenRect(), 365, 955, 270, 90, "label of a pressed button");
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheAnchoredPosition) {
    RectTransform* rt = Element("e", {0, 0}, {100, 100});
    rt->SetAnchors({1, 0}, {1, 0});
    rt->SetAnchoredPosition({-50, 50});
    // Transform space is relative to the parent's pivot (the canvas centre).
    EXPECT_EQ(Vector2(rt->transform().localPosition()), Vector2(490, -910));
    rt->transform().SetLocalPosition({400, -900, 0});
    // The same sum backwards: (400, -900) plus the centre is (940, 60), which is (-140, 60) from
    // the anchor.
    EXPECT_EQ(rt->anchoredPosition(), Vector2(-140, 60));

    // The target is the anchor point itself seen from the canvas centre, so the anchored position
    // must come out as zero. Ten frames are enough to finish the tween.
    kx::Tween::LocalMove(rt->transform(), {540, -960, 0}, 0.1f);
    Frames(10);
    EXPECT_NEAR(rt->anchoredPosition().x, 0, 1e-3f);
    EXPECT_NEAR(rt->anchoredPosition().y, 0, 1e-3f);
    ExpectRect(rt->screenRect(), 1030, -50, 100, 100, "after the tween");
}

TEST_F(RectTransformTest, SizeWithCurrentAnchorsAccountsForStretching) {
    RectTransform* rt = RectTransform::Create("bar", root);
    rt->SetAnchors({0.25f, 0.5f}, {0.75f, 0.5f});
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 80);
    // The anchors already give 0.5 x 1080 = 540 of width, so 300 needs a sizeDelta of -240.
    // Vertically they coincide, and the delta is the full 80. Setting one axis must leave the
    // other alone.
    EXPECT_EQ(rt->sizeDelta(), Vector2(300 - 540, 80));
    EXPECT_EQ(rt->rect().size(), Vector2(300, 80));
}

class CanvasScaleTest : public UiTest {};

TEST_F(CanvasScaleTest, ScaleFollowsWidthOrHeightByMatch) {
    struct Case {
        Vector2 screen;
        float match;
        float scale;
    };
    // Match 0 takes screen width / 1080 and match 1 takes screen height / 1920. Values between
    // blend the two as powers, not as a plain average: for 1080 x 2340 at 0.5 the scale is the
    // square root of 1 x 1.21875, about 1.10397, where an average would give 1.109.
    const Case cases[] = {
        {{1080, 1920}, 0, 1},
        {{1080, 1920}, 1, 1},
        {{540, 960}, 0, 0.5f},
        {{540, 960}, 1, 0.5f},
        {{1080, 2340}, 0, 1},
        {{1080, 2340}, 1, 1.21875f},
        {{1080, 2340}, 0.5f, 1.103970f},
        {{1536, 2048}, 0, 1.422222f},
        {{1536, 2048}, 1, 1.066667f},
    };
    RectTransform* corner = RectTransform::Create("top-right", root);
    corner->SetAnchors({1, 1}, {1, 1});
    corner->SetPivot({1, 1});
    corner->SetSizeDelta({100, 100});
    for (const Case& c : cases) {
        canvas->screenSizeOverride = c.screen;
        canvas->matchWidthOrHeight = c.match;
        const std::string what =
            std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y) + " match " + std::to_string(c.match);
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f) << what;
        // The root covers the whole screen in canvas units, so the side that is not matched
        // differs from the reference: 1080 x 2340 at match 1 is 1080 / 1.21875, about 886 units
        // wide.
        EXPECT_NEAR(root->rect().width, c.screen.x / c.scale, 1e-2f) << what;
        EXPECT_NEAR(root->rect().height, c.screen.y / c.scale, 1e-2f) << what;
        // The corner element keeps to the screen corner and scales with the canvas.
        const Rect r = corner->screenRect();
        EXPECT_NEAR(r.x + r.width, c.screen.x, 1e-2f) << what;
        EXPECT_NEAR(r.y + r.height, c.screen.y, 1e-2f) << what;
        EXPECT_NEAR(r.width, 100 * c.scale, 1e-3f) << what;
        EXPECT_NEAR(canvas->transform().localScale().x, c.scale, 1e-5f) << what;
    }
}

TEST_F(CanvasScaleTest, WithoutOverrideTheCanvasFitsTheGameViewport) {
    // A zero override hands the size back to the game's viewport.
    canvas->screenSizeOverride = {0, 0};
    EXPECT_EQ(canvas->screenSize(), Vector2(540, 960));  // headless default
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    kx::Screen::SetDisplay(720, 1280, 720, 1280, false);
    // Both 720 / 1080 and 1280 / 1920 are two thirds, so the result does not depend on the match
    // value.
    EXPECT_NEAR(canvas->scaleFactor(), 720.0f / 1080.0f, 1e-6f);
    EXPECT_NEAR(root->rect().width, 1080, 1e-2f);
    // The display size is global state and would otherwise carry over into later tests.
    kx::Screen::Reset();
}

}  // namespace

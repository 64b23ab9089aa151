/*
 * Drives the event system with simulated touches and checks which objects receive pointer events,
 * and in what order. Tests lay out boxes on the fixture's canvas, then press, move and lift.
 * Results come back through click counters, through a shared Log that the recording components
 * append to, or straight from Raycast. Since several components write into one Log, comparing it
 * whole checks the order between objects as well as missing or extra events. Many tests clear it
 * between steps so that each comparison covers a single step.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/Image.h"

using kx::PointerEventData;
using kx::Vector2;

namespace {

using Log = std::vector<std::string>;

// Writes "name:event" for every pointer event it gets.
class Recorder : public kx::Component,
                 public kx::IPointerDownHandler,
                 public kx::IPointerUpHandler,
                 public kx::IPointerClickHandler,
                 public kx::IPointerEnterHandler,
                 public kx::IPointerExitHandler,
                 public kx::IBeginDragHandler,
                 public kx::IDragHandler,
                 public kx::IEndDragHandler {
public:
    Recorder(Log& log, std::string name, bool drags = true) : log_(log), name_(std::move(name)), drags_(drags) {}
    void OnPointerDown(const PointerEventData&) override { Add("down"); }
    void OnPointerUp(const PointerEventData&) override { Add("up"); }
    void OnPointerClick(const PointerEventData&) override { Add("click"); }
    void OnPointerEnter(const PointerEventData&) override { Add("enter"); }
    void OnPointerExit(const PointerEventData&) override { Add("exit"); }
    void OnBeginDrag(const PointerEventData& d) override { Add("begin-drag"), lastDelta = d.delta; }
    // One move can bring both begin-drag and drag; the later call overwrites lastDelta, so a test
    // reads the value of the last event.
    void OnDrag(const PointerEventData& d) override { Add("drag"), lastDelta = d.delta, lastPosition = d.position; }
    void OnEndDrag(const PointerEventData&) override { Add("end-drag"); }
    Vector2 lastDelta{0, 0}, lastPosition{0, 0};

private:
    void Add(const char* what) {
        // Without drags this stands for an object that has no drag handlers: ignore those events.
        const std::string w(what);
        // Only the log entry is dropped. The component still implements the drag interfaces, and
        // lastDelta and lastPosition still change.
        if (!drags_ && (w == "begin-drag" || w == "drag" || w == "end-drag")) return;
        log_.push_back(name_ + ":" + w);
    }
    // A reference, so that several recorders can share one list; the Log has to live as long as
    // events can arrive.
    Log& log_;
    std::string name_;
    bool drags_;
};

// Only down, up and click (no drag handler, no enter/exit).
class Tapper : public kx::Component,
               public kx::IPointerDownHandler,
               public kx::IPointerUpHandler,
               public kx::IPointerClickHandler {
public:
    Tapper(Log& log, std::string name) : log_(log), name_(std::move(name)) {}
    void OnPointerDown(const PointerEventData&) override { log_.push_back(name_ + ":down"); }
    void OnPointerUp(const PointerEventData&) override { log_.push_back(name_ + ":up"); }
    void OnPointerClick(const PointerEventData&) override { log_.push_back(name_ + ":click"); }

private:
    Log& log_;
    std::string name_;
};

class EventSystemTest : public UiTest {
public:
    // The listener keeps a reference to `clicks`, so the counter must outlive the taps. The Image
    // gives the button the area that a raycast can hit.
    kx::Button* MakeButton(const std::string& name, Vector2 center, int& clicks) {
        kx::Image* img = Box(name, center, {200, 100});
        auto* b = img->gameObject().AddComponent<kx::Button>();
        b->onClick.Add([&clicks] { ++clicks; });
        return b;
    }
};

TEST_F(EventSystemTest, AClickNeedsDownAndUpOnTheButton) {
    int clicks = 0;
    MakeButton("play", {540, 960}, clicks);
    // The button covers x 440 to 640 and y 910 to 1010, so (560, 980) hits it and (900, 300)
    // misses on both axes.
    const Vector2 inside(560, 980), outside(900, 300);

    Tap(inside);
    Frames(5);
    EXPECT_EQ(clicks, 1) << "down and up inside: one click";

    Down(inside);
    MoveTo(outside);
    Up(outside);
    EXPECT_EQ(clicks, 1) << "released outside: no click";

    Down(outside);
    MoveTo(inside);
    Up(inside);
    EXPECT_EQ(clicks, 1) << "pressed outside: no click";

    // The same path as the first failed press plus a return. What counts is where the finger
    // lifts, not whether it stayed on the button.
    Down(inside);
    MoveTo(outside);
    MoveTo(inside);
    Up(inside);
    EXPECT_EQ(clicks, 2) << "left and came back before lifting: a click";

    kx::Input::Simulate::TouchDown(0, inside);
    Frames(1);
    // The finger is still over the button here, so the cancel alone must keep the count at 2.
    kx::Input::Simulate::TouchCancel(0);
    Frames(2);
    EXPECT_EQ(clicks, 2) << "a cancelled touch does not click";
}

TEST_F(EventSystemTest, DisabledButtonsNeitherClickNorTintAsPressed) {
    int clicks = 0;
    kx::Button* b = MakeButton("buy", {540, 960}, clicks);
    auto* image = b->GetComponent<kx::Image>();
    // Without a fade the tint can be compared with its final colour one frame later.
    b->colors.fadeDuration = 0;

    Down({540, 960});
    Frames(1);
    EXPECT_EQ(b->state(), kx::Button::State::Pressed);
    EXPECT_EQ(image->transitionTint(), b->colors.pressed);
    MoveTo({100, 100});
    EXPECT_EQ(b->state(), kx::Button::State::Normal) << "the finger slid off";
    // Lifted outside, so this press adds no click and the count is still 0 for the check on the
    // disabled button.
    Up({100, 100});

    b->SetInteractable(false);
    Frames(1);
    EXPECT_EQ(image->transitionTint(), b->colors.disabled);
    Tap({540, 960});
    EXPECT_EQ(clicks, 0);

    // The button is made interactable again first, so that the group is the one thing left to stop
    // the next tap.
    b->SetInteractable(true);
    auto* group = root->gameObject().AddComponent<kx::CanvasGroup>();
    group->interactable = false;
    Tap({540, 960});
    EXPECT_EQ(clicks, 0) << "a CanvasGroup above turns interaction off";
    group->interactable = true;
    // A count of exactly 1 also shows that the refused taps were not kept and delivered later.
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, EnterAndExitFollowAPressedPointerThroughTheHierarchy) {
    Log log;
    kx::Image* panel = Box("panel", {540, 960}, {600, 600});
    // Placed relative to the panel's centre, so on screen the child covers x 440 to 640 inside the
    // panel's 240 to 840. That is why x = 400 leaves the child but not the panel.
    kx::Image* child = Box("child", {0, 0}, {200, 200}, panel->rectTransform());
    panel->gameObject().AddComponent<Recorder>(log, "panel", false);
    child->gameObject().AddComponent<Recorder>(log, "child", false);

    Down({540, 960});
    // Enter runs from the innermost object outwards and comes before the press. The child handles
    // the down, so the panel gets none.
    EXPECT_EQ(log, (Log{"child:enter", "panel:enter", "child:down"}));
    log.clear();
    MoveTo({400, 960});  // still on the panel, off the child
    EXPECT_EQ(log, (Log{"child:exit"}));
    log.clear();
    MoveTo({100, 100});  // off both
    EXPECT_EQ(log, (Log{"panel:exit"}));
    log.clear();
    MoveTo({540, 960});
    EXPECT_EQ(log, (Log{"child:enter", "panel:enter"}));
    log.clear();
    Up({540, 960});
    // A lifted finger no longer points at anything, so both objects get an exit, after the up and
    // the click.
    EXPECT_EQ(log, (Log{"child:up", "child:click", "child:exit", "panel:exit"}));
}

TEST_F(EventSystemTest, DragStartsPastTheThresholdAndTakesThePointerFromAPressedChild) {
    Log log;
    kx::Image* strip = Box("strip", {540, 960}, {1080, 400});
    auto* rec = strip->gameObject().AddComponent<Recorder>(log, "strip");
    kx::Image* item = Box("item", {0, 0}, {200, 200}, strip->rectTransform());
    // A Tapper has no drag handler, so a drag that begins on the item has to go to the strip above
    // it in the hierarchy.
    item->gameObject().AddComponent<Tapper>(log, "item");

    Down({540, 960});
    // The item has no enter handler, so only the strip reports one. The strip could take the down
    // too, but the item is nearer to the touch.
    EXPECT_EQ(log, (Log{"strip:enter", "item:down"}));
    log.clear();
    MoveTo({545, 960});  // 5 pixels: not a drag yet
    EXPECT_TRUE(log.empty());
    MoveTo({580, 960});
    // At 40 pixels from the press the drag begins. The strip is told first, then the item is
    // released with an up but no click, and the first drag follows in the same move.
    EXPECT_EQ(log, (Log{"strip:begin-drag", "item:up", "strip:drag"}));
    // The delta counts from the previous position, not from the press: 580 - 545 = 35, not 40.
    EXPECT_EQ(rec->lastDelta, Vector2(35, 0));
    log.clear();
    MoveTo({500, 970});
    EXPECT_EQ(log, (Log{"strip:drag"}));
    EXPECT_EQ(rec->lastDelta, Vector2(-80, 10));
    EXPECT_EQ(rec->lastPosition, Vector2(500, 970));
    log.clear();
    // This point is still over the item, which covers x 440 to 640, so the missing click comes
    // from the lost press and not from where the finger lifted.
    Up({500, 970});
    EXPECT_EQ(log, (Log{"strip:end-drag", "strip:exit"})) << "the item lost the press: no up, no click";
}

TEST_F(EventSystemTest, RaycastsPickTheTopmostTargetThatCatchesPointers) {
    struct Case {
        const char* name;
        std::function<void(EventSystemTest&)> build;  // makes "back" and "front" and what the case is about
        const char* expected;                         // object hit at the centre, or "" for none
    };
    // "front" is made second, which puts it on top, and it is returned so that a case can change
    // it. "back" is larger and has the same centre, so it is hit whenever "front" lets the pointer
    // through.
    auto pair = [](EventSystemTest& t) {
        t.Box("back", {540, 960}, {400, 400});
        return t.Box("front", {540, 960}, {200, 200});
    };
    const Case cases[] = {
        {"the later sibling is on top", [&](EventSystemTest& t) { pair(t); }, "front"},
        {"a hidden panel catches nothing", [&](EventSystemTest& t) { pair(t)->gameObject().SetActive(false); }, "back"},
        {"a parked panel catches nothing",
         [&](EventSystemTest& t) {
             // Still active and enabled, but far to the right of the tested x of 540.
             pair(t)->rectTransform()->SetAnchoredPosition({5000, 960});
         },
         "back"},
        {"a graphic that is not a raycast target lets taps through",
         [&](EventSystemTest& t) { pair(t)->raycastTarget = false; }, "back"},
        {"a disabled graphic lets taps through", [&](EventSystemTest& t) { pair(t)->SetEnabled(false); }, "back"},
        {"a transparent graphic still catches taps", [&](EventSystemTest& t) { pair(t)->SetAlpha(0); }, "front"},
        {"a group that does not block lets taps through",
         [&](EventSystemTest& t) { pair(t)->gameObject().AddComponent<kx::CanvasGroup>()->blocksRaycasts = false; },
         "back"},
        {"a panel scaled to nothing catches nothing",
         [&](EventSystemTest& t) {
             // Only x and y become 0: the object stays active and enabled but has no area left to
             // hit.
             pair(t)->transform().SetLocalScale({0, 0, 1});
         },
         "back"},
        {"a hidden parent hides its children",
         [&](EventSystemTest& t) {
             t.Box("back", {540, 960}, {400, 400});
             kx::RectTransform* holder = t.Element("holder", {540, 960}, {10, 10});
             t.Box("front", {0, 0}, {200, 200}, holder);
             // Only the parent is switched off; "front" keeps its own active flag and must still
             // be skipped.
             holder->gameObject().SetActive(false);
         },
         "back"},
        {"a canvas with a higher sorting order is on top even when enabled first",
         [&](EventSystemTest& t) {
             // This canvas was enabled before "Later", whose order is left at its default, so
             // "front" can win by sorting order alone.
             t.canvas->SetSortingOrder(5);
             t.Box("front", {540, 960}, {200, 200});
             kx::Canvas* later = kx::Canvas::Create("Later");
             later->screenSizeOverride = {1080, 1920};
             kx::RectTransform* back =
                 kx::RectTransform::Create("back", later->gameObject().GetComponent<kx::RectTransform>());
             back->SetSizeDelta({400, 400});
             back->gameObject().AddComponent<kx::Image>();
         },
         "front"},
        {"a nested canvas with a higher order is above later siblings of its parent",
         [&](EventSystemTest& t) {
             kx::RectTransform* sub = kx::RectTransform::Create("sub", t.root);
             // Stretched over the whole parent with no extra size, so {0, 0} inside it is the
             // centre of the screen, where the ray is cast.
             sub->SetAnchors({0, 0}, {1, 1});
             sub->SetSizeDelta({0, 0});
             sub->gameObject().AddComponent<kx::Canvas>()->SetSortingOrder(1);
             t.Box("front", {0, 0}, {200, 200}, sub);
             // Added after "sub" under the same parent, so by sibling order alone "back" would
             // cover "front".
             t.Box("back", {540, 960}, {400, 400});
         },
         "front"},
        {"nothing under the pointer",
         [&](EventSystemTest& t) {
             // Covers 75 to 125 on both axes, so the ray at (540, 960) meets no graphic.
             t.Box("back", {100, 100}, {50, 50});
         },
         ""},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh world, or boxes from earlier cases would still be there to hit.
        // The first pass drops the world made before the test body, and the last one is left for
        // the usual TearDown.
        TearDown();
        SetUp();
        c.build(*this);
        kx::Graphic* hit = kx::EventSystem::Instance().Raycast({540, 960});
        // A miss gives a null pointer, which is turned into "" to match the table and is not
        // dereferenced.
        EXPECT_EQ(hit ? hit->gameObject().name() : std::string(), c.expected) << c.name;
    }
}

TEST_F(EventSystemTest, AButtonUnderAHiddenPanelGetsTheTap) {
    int clicks = 0;
    MakeButton("under", {540, 960}, clicks);
    // A plain Image with no handlers. It still stops the tap, because a press goes to the topmost
    // target and does not fall through to the button beneath.
    kx::Image* cover = Box("cover", {540, 960}, {1080, 1920});
    Tap({540, 960});
    EXPECT_EQ(clicks, 0);
    cover->gameObject().SetActive(false);
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, EventTriggerRelaysEachTypeToItsCallbacks) {
    kx::Image* area = Box("area", {540, 960}, {400, 400});
    auto* trigger = area->gameObject().AddComponent<kx::EventTrigger>();
    Log log;
    Vector2 pressedAt{0, 0};
    trigger->AddListener(kx::EventTriggerType::PointerDown, [&log, &pressedAt](const PointerEventData& d) {
        log.push_back("down");
        pressedAt = d.pressPosition;
    });
    trigger->AddListener(kx::EventTriggerType::PointerUp, [&log](const PointerEventData&) { log.push_back("up"); });
    // A second callback for the same type: both must run, in the order they were added.
    trigger->AddListener(kx::EventTriggerType::PointerUp, [&log](const PointerEventData&) { log.push_back("up 2"); });
    trigger->AddListener(kx::EventTriggerType::PointerExit, [&log](const PointerEventData&) { log.push_back("exit"); });
    trigger->AddListener(kx::EventTriggerType::Drag, [&log](const PointerEventData&) { log.push_back("drag"); });

    Down({500, 900});
    // 100 pixels is far enough to start a drag, and x = 600 is still on the area. The pressed
    // object is also the dragged one, so it keeps its press and gets the up, unlike the item on
    // the strip.
    MoveTo({600, 900});
    Up({600, 900});
    EXPECT_EQ(log, (Log{"down", "drag", "up", "up 2", "exit"}));
    EXPECT_EQ(pressedAt, Vector2(500, 900));
}

TEST_F(EventSystemTest, TwoFingersPressTwoButtonsAtOnce) {
    int left = 0, right = 0;
    MakeButton("left", {270, 960}, left);
    MakeButton("right", {810, 960}, right);
    kx::Input::Simulate::TouchDown(0, {270, 960});
    // Both touches go down before the same frame, so the system has to take two new presses in one
    // update.
    kx::Input::Simulate::TouchDown(1, {810, 960});
    Frames(1);
    EXPECT_EQ(kx::EventSystem::Instance().pressedPointerCount(), 2);
    // The second finger lifts first: its release must click the right button and leave the press
    // of finger 0 alone.
    kx::Input::Simulate::TouchUp(1, {810, 960});
    Frames(1);
    EXPECT_EQ(right, 1);
    EXPECT_EQ(left, 0);
    kx::Input::Simulate::TouchUp(0, {270, 960});
    Frames(2);
    EXPECT_EQ(left, 1);
}

// Destroys its own object when pressed, as a screen closing itself might.
class SelfDestroyer : public kx::Component, public kx::IPointerDownHandler {
public:
    // Destroys the object from inside its own handler, while the press on it is still being
    // delivered.
    void OnPointerDown(const PointerEventData&) override { kx::Destroy(&gameObject()); }
};

TEST_F(EventSystemTest, AnObjectDestroyedWhilePressedIsForgotten) {
    Log log;
    kx::Image* panel = Box("panel", {540, 960}, {600, 600});
    // The panel has a down handler too, but the doomed child takes the press, so the log below
    // holds no "panel:down".
    panel->gameObject().AddComponent<Recorder>(log, "panel", false);
    kx::Image* doomed = Box("doomed", {0, 0}, {200, 200}, panel->rectTransform());
    doomed->gameObject().AddComponent<SelfDestroyer>();
    Down({540, 960});
    Frames(2);  // the object is gone now
    MoveTo({560, 960});
    Up({560, 960});
    // No up for the vanished press; the tap still clicks the panel, the click handler it went down on.
    EXPECT_EQ(log, (Log{"panel:enter", "panel:click", "panel:exit"}));
}

}  // namespace

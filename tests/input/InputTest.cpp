// The per-frame input state: touch phases from every source, keys, the back key, focus loss and
// the error paths. Events are scripted through Input::Simulate and applied at the next frame.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Logger.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvents.h"
#include "support/EngineFixture.h"

using namespace kx;
using Sim = Input::Simulate;

namespace {

// Scripts raw input events and checks the state that the following frames report. Simulated events
// wait in a queue, and nothing is visible before Frames runs; that is why each step queues events,
// advances and then reads. Fingers, the left mouse button and the tap keys all end up in one touch
// list, where a touch begins, moves or rests, and stays for one last frame as ended or canceled
// before it disappears. Cases that loop reset the engine so that no key or touch leaks into the
// next one.
class Inputs : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Input::SetScreenSize(400, 800);
    }
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. With no touch
    // present the test goes on with the placeholder touch, whose finger id is -1.
    static Touch Only() {
        EXPECT_EQ(Input::touchCount(), 1);
        return Input::GetTouch(0);
    }
};

TEST_F(Inputs, APressHoldMoveAndReleaseGoThroughTheTouchPhases) {
    Sim::TouchDown(7, {100, 200});
    Frames(1);
    Touch t = Only();
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_EQ(t.position, Vector2(100, 200));
    // The device's finger number 7 becomes 0, the smallest free id.
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_EQ(t.source, TouchSource::Finger);

    Frames(1);
    EXPECT_EQ(Only().phase, TouchPhase::Stationary);

    Sim::TouchMove(7, {110, 190});
    Sim::TouchMove(7, {130, 180});
    Frames(1);
    t = Only();
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_EQ(t.position, Vector2(130, 180));
    // Both moves fall in one frame and are merged: the delta runs from the last frame's (100, 200)
    // to (130, 180), not from the first move.
    EXPECT_EQ(t.deltaPosition, Vector2(30, -20));

    Frames(1);
    t = Only();
    EXPECT_EQ(t.phase, TouchPhase::Stationary);
    EXPECT_EQ(t.deltaPosition, Vector2(0, 0));

    Sim::TouchUp(7, {135, 180});
    Frames(1);
    t = Only();
    EXPECT_EQ(t.phase, TouchPhase::Ended);
    // The release carries its own position, and the touch takes it over in its last frame.
    EXPECT_EQ(t.position, Vector2(135, 180));

    Frames(1);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(Inputs, ATapWithinOneFrameIsSeenBeganThenEnded) {
    Sim::TouchDown(1, {50, 50});
    Sim::TouchMove(1, {60, 50});
    Sim::TouchUp(1);
    Frames(1);
    EXPECT_EQ(Only().phase, TouchPhase::Began);
    EXPECT_EQ(Only().position, Vector2(60, 50));  // a move in the same frame keeps it Began
    // The release was queued in the first frame but is held back to this one. If both were applied
    // together, a reader polling once per frame would miss the tap.
    Frames(1);
    EXPECT_EQ(Only().phase, TouchPhase::Ended);
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(Inputs, FingersGetSmallIdsInOrderAndIdsAreReusedAfterRelease) {
    Sim::TouchDown(100, {10, 10});
    Sim::TouchDown(200, {20, 20});
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    Sim::TouchUp(100);
    Frames(1);
    Sim::TouchDown(300, {30, 30});  // id 0 is taken until the ended touch is gone
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 2);
    // The list keeps the order of arrival, so after the first finger leaves, index and finger id
    // no longer match: the older touch has id 1 at index 0, the newcomer id 0 at index 1.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
}

TEST_F(Inputs, WithoutMultiTouchASecondFingerIsIgnoredUntilItLifts) {
    Input::multiTouchEnabled = false;
    EXPECT_FALSE(Application::multiTouchEnabled);
    Sim::TouchDown(1, {10, 10});
    Sim::TouchDown(2, {20, 20});
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 1);
    // Finger 2 is still down but was never taken in, so its move must not shift the only touch
    // from (10, 10).
    Sim::TouchMove(2, {25, 25});
    Sim::TouchUp(1);
    Frames(1);
    EXPECT_EQ(Only().phase, TouchPhase::Ended);
    EXPECT_EQ(Only().position, Vector2(10, 10));
    Frames(1);
    // The ignored finger does not take over when the first one is gone; it would have to lift and
    // press again.
    EXPECT_EQ(Input::touchCount(), 0);
    Engine::Reset();
    EXPECT_TRUE(Input::multiTouchEnabled);
}

TEST_F(Inputs, TheMouseSpaceAndGamepadAAreTouchesToo) {
    struct Case {
        const char* what;
        void (*press)();
        void (*release)();
        TouchSource source;
        Vector2 at;
    };
    // Lambdas without captures convert to the plain function pointers in Case. The keys have no
    // position of their own, so their touch lands in the middle of the 400 by 800 screen, at (200,
    // 400).
    const Case cases[] = {
        {"left mouse button",
         [] {
             Sim::MouseDown(0, {30, 40});
         },
         [] {
             Sim::MouseUp(0, {30, 40});
         },
         TouchSource::Mouse,
         {30, 40}},
        {"space",
         [] { Sim::KeyDown(KeyCode::Space); },
         [] { Sim::KeyUp(KeyCode::Space); },
         TouchSource::Keyboard,
         {200, 400}},
        {"gamepad A",
         [] { Sim::KeyDown(KeyCode::GamepadA); },
         [] { Sim::KeyUp(KeyCode::GamepadA); },
         TouchSource::Gamepad,
         {200, 400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::Reset();
        // Set again after the reset, since the expected middle point depends on it.
        Input::SetScreenSize(400, 800);
        c.press();
        Frames(1);
        EXPECT_EQ(Only().phase, TouchPhase::Began);
        EXPECT_EQ(Only().source, c.source);
        EXPECT_EQ(Only().position, c.at);
        EXPECT_TRUE(Input::anyKeyDown());
        Frames(3);  // held: a touch that lasts
        EXPECT_EQ(Only().phase, TouchPhase::Stationary);
        c.release();
        Frames(1);
        EXPECT_EQ(Only().phase, TouchPhase::Ended);
        Frames(1);
        EXPECT_EQ(Input::touchCount(), 0);
    }
}

TEST_F(Inputs, HeldTapKeysAreKeysOnlyUntilTheLastHoldEnds) {
    // Holds are counted. With two holds, the key still reports as a key but makes no touch; one
    // release changes nothing, and only the second lets the key act as a touch again.
    for (KeyCode key : {KeyCode::Space, KeyCode::GamepadA}) {
        SCOPED_TRACE(static_cast<int>(key));
        Engine::Reset();
        Input::SetScreenSize(400, 800);
        Sim::KeyDown(key);  // down before any hold: its touch lasts until the key goes up
        Frames(1);
        Input::HoldTapKeys();
        Input::HoldTapKeys();  // two screens at once (one coming, one going)
        Frames(1);
        EXPECT_EQ(Only().phase, TouchPhase::Stationary);
        Sim::KeyUp(key);
        // Two frames: the touch ends in the first and is gone in the second. A hold does not cut
        // off a touch that began before it.
        Frames(2);
        EXPECT_EQ(Input::touchCount(), 0);
        Sim::KeyDown(key);
        Frames(1);
        EXPECT_TRUE(Input::GetKeyDown(key));
        EXPECT_EQ(Input::touchCount(), 0);
        Sim::KeyUp(key);
        Input::ReleaseTapKeys();
        Frames(1);
        Sim::KeyDown(key);
        Frames(1);
        EXPECT_EQ(Input::touchCount(), 0) << "one screen still holds them";
        Sim::KeyUp(key);
        Input::ReleaseTapKeys();
        Input::ReleaseTapKeys();  // unpaired: ignored
        Frames(1);
        Sim::KeyDown(key);
        Frames(1);
        EXPECT_EQ(Only().position, Vector2(200, 400));
        Sim::KeyUp(key);
        Input::HoldTapKeys();
        Engine::Reset();  // forgets the hold
        EXPECT_FALSE(Input::tapKeysHeld());
    }
}

TEST_F(Inputs, ADragWithTheMouseMovesItsTouchAndOtherButtonsAreNotTouches) {
    Sim::MouseDown(1, {5, 5});
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    // The release of one button and the press of another are applied in the same frame, because
    // they belong to different buttons.
    Sim::MouseUp(1, {5, 5});
    Sim::MouseDown(0, {100, 100});
    Frames(1);
    Sim::MouseMove({140, 90});
    Frames(1);
    EXPECT_EQ(Only().phase, TouchPhase::Moved);
    EXPECT_EQ(Only().deltaPosition, Vector2(40, -10));
    EXPECT_EQ(Input::mousePosition(), Vector2(140, 90));
    EXPECT_TRUE(Input::GetMouseButton(0));
    // The button went down a frame ago, so it counts as held but no longer as newly pressed.
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
}

TEST_F(Inputs, KeysAreDownInOneFrameHeldWhileDownAndUpInOneFrame) {
    Sim::KeyDown(KeyCode::F11);
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::F11));
    EXPECT_TRUE(Input::GetKey(KeyCode::F11));
    Frames(1);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::F11));
    EXPECT_TRUE(Input::GetKey(KeyCode::F11));
    Sim::KeyUp(KeyCode::F11);
    Sim::KeyDown(KeyCode::F11);  // a quick second press waits for its own frame
    Frames(1);
    // Only the release is applied here. Taking the queued press in the same frame would leave the
    // key looking as if it had never gone up.
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::F11));
    EXPECT_FALSE(Input::GetKey(KeyCode::F11));
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::F11));
    EXPECT_EQ(Input::touchCount(), 0);  // only Space and gamepad A are touches
}

TEST_F(Inputs, TheBackKeyIsEscapeTheAndroidBackKeyOrTheGamepadsBOrBack) {
    const struct {
        KeyCode key;
        bool back;
    } cases[] = {{KeyCode::Escape, true},      {KeyCode::Back, true},    {KeyCode::GamepadB, true},
                 {KeyCode::GamepadBack, true}, {KeyCode::Return, false}, {KeyCode::GamepadA, false}};
    // No case releases its key, so the reset is what clears it. It also means that the second
    // frame checks a key still held down, which must not count as another press.
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key));
        Engine::Reset();
        Sim::KeyDown(c.key);
        Frames(1);
        EXPECT_EQ(Input::BackPressed(), c.back);
        Frames(1);
        EXPECT_FALSE(Input::BackPressed());  // once per press
    }
}

TEST_F(Inputs, LosingFocusCancelsTouchesAndReleasesKeys) {
    Sim::TouchDown(1, {10, 10});
    Sim::KeyDown(KeyCode::Space);
    Sim::MouseDown(0, {50, 50});
    Frames(1);
    // The finger, Space and the left mouse button are one touch each.
    ASSERT_EQ(Input::touchCount(), 3);
    Sim::FocusLost();
    Frames(1);
    // Canceled touches stay listed for one frame, like ended ones, so that a reader can drop what
    // it was tracking.
    ASSERT_EQ(Input::touchCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Input::GetTouch(i).phase, TouchPhase::Canceled);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 0);
    Sim::KeyUp(KeyCode::Space);  // the late release of a key already let go changes nothing
    Frames(1);
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
}

// Counts what a component sees from its own Update, which is correct only if the frame's events
// are applied before components run.
class TouchReader : public Component {
public:
    int frames = 0, touching = 0, began = 0;

protected:
    void Update() override {
        ++frames;
        if (Input::touchCount() > 0) ++touching;
        if (Input::touchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Began) ++began;
    }
};

TEST_F(Inputs, ComponentsSeeTheFramesInputInTheirUpdate) {
    auto* reader = GameObject::Create("reader")->AddComponent<TouchReader>();
    Sim::TouchDown(0, {1, 1});
    Frames(10);
    Sim::TouchUp(0);
    Frames(5);
    EXPECT_EQ(reader->frames, 15);
    // The touch is Began in frame 1, rests through frame 10 and is Ended in frame 11; the
    // remaining four of the fifteen frames see none.
    EXPECT_EQ(reader->touching, 11);  // ten held frames and the one it ended in
    EXPECT_EQ(reader->began, 1);
}

TEST_F(Inputs, BadCallsAreReportedAndChangeNothing) {
    LogCapture log;
    const Touch none = Input::GetTouch(0);
    EXPECT_EQ(none.fingerId, -1);
    Sim::MouseDown(7, {0, 0});
    Sim::TouchDown(1, {NAN, 3});
    InputEvents::PushKey(KeyCode::None, true);
    Input::SetScreenSize(0, 100);
    // One line for each bad call above: reading a touch that is not there, mouse button 7, a NaN
    // position, the None key and a screen of zero width.
    EXPECT_EQ(log.Lines().size(), 5u);
    // Rejected events never enter the queue, so the next frame has nothing to apply.
    EXPECT_EQ(InputEvents::pendingCount(), 0);
    EXPECT_EQ(Input::screenWidth(), 400);
    EXPECT_FALSE(Input::GetMouseButton(9));
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(Inputs, AFullQueueDropsNewEventsWithOneWarning) {
    LogCapture log;
    // A hundred events more than fit, yet one warning for all of them, so a stalled frame cannot
    // flood the log.
    for (int i = 0; i < InputEvents::kCapacity + 100; ++i) Sim::MouseMove({static_cast<float>(i), 0});
    EXPECT_EQ(InputEvents::pendingCount(), InputEvents::kCapacity);
    EXPECT_EQ(log.Lines().size(), 1u);
    Frames(1);
    EXPECT_EQ(InputEvents::pendingCount(), 0);
    // The oldest events are kept and the newest dropped. x counts up from 0, so the last move that
    // fitted is kCapacity - 1. One frame empties the whole queue, since moves can be merged.
    EXPECT_EQ(Input::mousePosition().x, static_cast<float>(InputEvents::kCapacity - 1));
}

}  // namespace

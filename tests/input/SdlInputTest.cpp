// The SDL translation: coordinates flipped to a bottom-left origin in pixels, synthetic events
// skipped, keys and gamepads mapped.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"
#include "support/EngineFixture.h"

using namespace kx;

namespace {

// Hand-built SDL events go through InputFromSdl, Frames then steps the engine, and the static
// Input queries show what the game would see. Each helper zeroes an event and fills in the fields
// of one kind of device, so a test states just what matters to it. The tests step a frame between
// sending an event and reading its effect, and the order send, step, check has to be kept. The
// screen size set in SetUp is the basis of the expected positions.
class SdlTranslation : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The first pair is the window in points, the second in pixels. Mouse positions arrive in
        // points and are doubled, while finger positions arrive as fractions of the window and are
        // scaled by 400 and 800.
        SetInputScreenSize(200, 400, 400, 800);  // a high-density window: 2 pixels per point
    }
    static SDL_Event Finger(Uint32 type, float x, float y, SDL_FingerID id = 3, SDL_TouchID device = 1) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = device;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event Key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat;
        return e;
    }
    static SDL_Event Pad(Uint32 type, SDL_JoystickID pad, Uint8 button) {
        SDL_Event e{};
        e.type = type;
        e.cbutton.which = pad;
        e.cbutton.button = button;
        return e;
    }
};

TEST_F(SdlTranslation, TouchesAndTheMouseComeOutInPixelsFromTheBottomLeft) {
    InputFromSdl(Finger(SDL_FINGERDOWN, 0.25f, 0.25f));
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    // x is 0.25 * 400 = 100; y is flipped, 800 - 0.25 * 800 = 600.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 600));
    InputFromSdl(Finger(SDL_FINGERUP, 0.25f, 0.25f));
    InputFromSdl(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
    // An ended touch is still listed for one frame, so a second frame is needed before the mouse
    // is the sole touch.
    Frames(1);
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).source, TouchSource::Mouse);
    // Points to pixels, then the flip: 10 * 2 = 20 and 800 - 20 * 2 = 760.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(20, 760));
    EXPECT_EQ(Input::mousePosition(), Vector2(20, 760));
}

TEST_F(SdlTranslation, SyntheticMouseAndTouchEventsAreSkipped) {
    // SDL marks mouse events it makes from touches with SDL_TOUCH_MOUSEID, and touches it makes
    // from the mouse with SDL_MOUSE_TOUCHID. Taking them as real would count one press twice.
    InputFromSdl(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_TOUCH_MOUSEID));
    InputFromSdl(Finger(SDL_FINGERDOWN, 0.5f, 0.5f, 1, SDL_MOUSE_TOUCHID));
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(SdlTranslation, KeysMapAndRepeatsAreSkipped) {
    InputFromSdl(Key(SDL_KEYDOWN, SDLK_AC_BACK));
    InputFromSdl(Key(SDL_KEYDOWN, SDLK_KP_ENTER));
    Frames(1);
    EXPECT_TRUE(Input::BackPressed());
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Return));
    // The release is followed by a repeat press; if the repeat counted, Return would read as held
    // again after the frames below.
    InputFromSdl(Key(SDL_KEYUP, SDLK_KP_ENTER));
    InputFromSdl(Key(SDL_KEYDOWN, SDLK_KP_ENTER, 1));  // auto-repeat
    Frames(1);
    Frames(1);
    EXPECT_FALSE(Input::GetKey(KeyCode::Return));
}

TEST_F(SdlTranslation, TwoPadsHoldingAOneTouchThatARemovedPadReleases) {
    InputFromSdl(Pad(SDL_CONTROLLERBUTTONDOWN, 4, SDL_CONTROLLER_BUTTON_A));
    InputFromSdl(Pad(SDL_CONTROLLERBUTTONDOWN, 9, SDL_CONTROLLER_BUTTON_A));
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(200, 400));  // the screen's centre
    InputFromSdl(Pad(SDL_CONTROLLERBUTTONUP, 4, SDL_CONTROLLER_BUTTON_A));
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);  // pad 9 still holds it
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    // Pad 9 sends no button-up here, so the removal itself has to drop its hold or the touch would
    // never end.
    removed.cdevice.which = 9;
    InputFromSdl(removed);
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(SdlTranslation, LosingWindowFocusCancelsTouches) {
    InputFromSdl(Finger(SDL_FINGERDOWN, 0.5f, 0.5f));
    Frames(1);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    InputFromSdl(focus);
    Frames(1);
    // The cancelled touch stays listed for this frame, which lets game code see Canceled and not
    // mistake it for a lifted finger.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
}

}  // namespace

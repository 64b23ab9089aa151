// The window's pure parts (letterbox, pacing, pointer mapping) and its event handling.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "GlFixture.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSubsystem.h"
#include "engine/window/FramePacer.h"
#include "engine/window/Letterbox.h"
#include "engine/window/Screen.h"
#include "engine/window/WindowPlacement.h"
#include "support/TempDir.h"

namespace {

// The 9:16 area is as large as the drawable allows, in whole pixels. At 1920x1080 the width is
// 1080 * 9 / 16 = 607.5, cut to 607; the remaining 1313 pixels split into 656 on the left and 657
// on the right. At 1x1 the same sum would give a width of 0, so it is held at 1, while a zero or
// negative side gives an empty rectangle.
TEST(LetterboxTest, FitsNineBySixteenCentredInAnyDrawable) {
    struct Case {
        int w, h;
        kx::PixelRect expected;
    };
    const Case cases[] = {
        {540, 960, {0, 0, 540, 960}},       // exact
        {1080, 1920, {0, 0, 1080, 1920}},   // high-DPI of the same window
        {1920, 1080, {656, 0, 607, 1080}},  // landscape: bars left and right (odd leftover to the right)
        {540, 1200, {0, 120, 540, 960}},    // too tall: bars above and below
        {1000, 960, {230, 0, 540, 960}},
        {1, 1, {0, 0, 1, 1}},  // never empty for a real drawable
        {0, 960, {0, 0, 0, 0}},
        {-5, -5, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(kx::Letterbox(c.w, c.h), c.expected) << c.w << "x" << c.h;
}

TEST(FramePacerTest, HoldsTheRateWithoutDriftAndDoesNotChaseLostTime) {
    kx::FramePacer p(50);  // 20 ms frames
    p.Start(0.0);
    struct Step {
        double frameEnd;
        double expectedWait;
    };
    // A 5 ms frame waits 15; the schedule, not the last wake-up, sets the next deadline; a frame
    // that overruns by more than a period restarts the schedule from its end.
    const Step steps[] = {{0.005, 0.015}, {0.027, 0.013}, {0.045, 0.015}, {0.150, 0.0}, {0.160, 0.010}};
    for (const Step& s : steps) EXPECT_NEAR(p.WaitAfterFrame(s.frameEnd), s.expectedWait, 1e-9) << s.frameEnd;
    // A rate of zero or below means no pacing, and the wait is 0 even though Start was not called.
    kx::FramePacer none(0);
    EXPECT_EQ(none.WaitAfterFrame(1.0), 0.0);
    kx::FramePacer negative(-1);
    EXPECT_EQ(negative.WaitAfterFrame(1.0), 0.0);
}

TEST(ScreenTest, PointerMappingAccountsForDpiAndBars) {
    kx::Screen::SetDisplay(2160, 1920, 1080, 960, false);  // scale 2, wide: bars left and right
    EXPECT_EQ(kx::Screen::viewport(), (kx::PixelRect{540, 0, 1080, 1920}));
    EXPECT_EQ(kx::Screen::width(), 1080);
    // The window point is scaled by 2 to (540, 1920), then the viewport's left edge of 540 is
    // taken off and y is flipped, since window y grows downwards and game y upwards. Points in a
    // bar are not clamped: x = 10 maps to 20 - 540 = -520.
    EXPECT_EQ(kx::Screen::WindowToViewport({270, 960}), kx::Vector2(0, 0));  // bottom-left of the game
    EXPECT_EQ(kx::Screen::WindowToViewport({810, 0}), kx::Vector2(1080, 1920));
    EXPECT_LT(kx::Screen::WindowToViewport({10, 500}).x, 0) << "in the left bar";
    // The display values are static, so they are put back here for whatever test runs next.
    kx::Screen::Reset();
    EXPECT_EQ(kx::Screen::width(), 540);
}

// Counts the focus and pause notices a component receives.
class Notices : public kx::Component {
public:
    int focusLost = 0, focusGained = 0, paused = 0, resumed = 0;

protected:
    void OnApplicationFocus(bool f) override { ++(f ? focusGained : focusLost); }
    void OnApplicationPause(bool p) override { ++(p ? paused : resumed); }
};

class WindowEventTest : public GlTest {};

// Lives outside the test because CountForwarded is a plain function with no object to count in;
// the test sets it to zero before use.
int forwarded = 0;
void CountForwarded(const SDL_Event&) { ++forwarded; }

// Repeated window events are folded into one notice for components, but the handler still sees
// every one. The five forwarded are two focus losses, the minimise, the restore and the focus
// gain.
TEST_F(WindowEventTest, FocusAndMinimiseReachTheEngineOnceAndEventsAreForwarded) {
    auto* n = kx::GameObject::Create("n")->AddComponent<Notices>();
    kx::Window::SetEventHandler(&CountForwarded);
    forwarded = 0;
    auto windowEvent = [](Uint8 which) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = which;
        return e;
    };
    window_->HandleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    window_->HandleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));  // repeated: one notice
    EXPECT_FALSE(kx::Application::isFocused());
    window_->HandleEvent(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(kx::Application::isPaused());
    EXPECT_TRUE(window_->minimized());
    window_->HandleEvent(windowEvent(SDL_WINDOWEVENT_RESTORED));
    window_->HandleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_EQ(n->focusLost, 1);
    EXPECT_EQ(n->paused, 1);
    EXPECT_EQ(n->resumed, 1);
    EXPECT_EQ(n->focusGained, 1);
    EXPECT_FALSE(kx::Application::isPaused());
    EXPECT_EQ(forwarded, 5);

    SDL_Event close{};
    close.type = SDL_QUIT;
    window_->HandleEvent(close);
    EXPECT_TRUE(window_->closeRequested());
    // The handler is set on the class, not on this window, so it has to be removed or later tests
    // would go on counting.
    kx::Window::SetEventHandler(nullptr);
}

}  // namespace

namespace {

SDL_Event Key(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    return e;
}

// F11 and Alt+Return both toggle, so the cases depend on their order: each pair goes into full
// screen and back out. After each key the placement is saved and read back from disk, so the file
// is checked as well as the window.
TEST_F(WindowEventTest, FullScreenKeysAreRecordedInTheRememberedPlacement) {
    TempDir dir;
    const auto file = dir.path() / "window.json";
    window_->RememberIn(file);
    // Taken while the window is still windowed; the loop compares the saved size with this one,
    // since full screen must not overwrite it.
    const kx::WindowPlacement before = window_->placement();
    struct Case {
        SDL_Event key;
        bool fullScreen;
    };
    const Case cases[] = {{Key(SDLK_F11), true},
                          {Key(SDLK_F11), false},
                          {Key(SDLK_RETURN, KMOD_LALT), true},
                          {Key(SDLK_RETURN, KMOD_RALT), false}};
    for (const Case& c : cases) {
        window_->HandleEvent(c.key);
        EXPECT_EQ(window_->fullScreen(), c.fullScreen);
        window_->SavePlacement();
        std::string warning;
        const kx::WindowPlacement kept = kx::WindowPlacement::Load(file, warning);
        EXPECT_EQ(kept.fullScreen, c.fullScreen) << warning;
        EXPECT_EQ(kept.width, before.width) << "the windowed size is kept to come back to";
        EXPECT_EQ(kept.height, before.height);
    }
    window_->HandleEvent(Key(SDLK_RETURN));  // plain Return is the game's
    EXPECT_FALSE(window_->fullScreen());
    // Replaces the temporary path with an empty one before dir goes out of scope.
    window_->RememberIn({});
}

TEST_F(WindowEventTest, InTheBackgroundInputIsDroppedAndComesBackWithTheFocus) {
    auto windowEvent = [](Uint8 which) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = which;
        return e;
    };
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = 100;
    click.button.y = 100;
    kx::InputSubsystem& input = kx::InputSubsystem::Instance();
    window_->HandleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    Frames(1);
    ASSERT_TRUE(kx::Engine::suspended());
    // The queue may already hold something, so the test compares against this count rather than
    // zero.
    const int queued = input.pendingCount();
    window_->HandleEvent(click);
    EXPECT_EQ(input.pendingCount(), queued) << "a click meant for another window";
    window_->HandleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_FALSE(kx::Engine::suspended());
    // The very same click is queued once focus is back, which shows that the earlier one was
    // dropped for the lost focus and not for its contents. No frame is needed in between: the
    // focus event lifts the suspension at once.
    window_->HandleEvent(click);
    EXPECT_EQ(input.pendingCount(), queued + 1);
}

}  // namespace

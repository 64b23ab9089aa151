// Haptics as gamepad rumble, on SDL's virtual pads. The test opens pads itself, as the window
// does when they are plugged in.
#include <SDL.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/services/haptics/HapticsGamepad.h"
#include "support/EngineFixture.h"

namespace {

// Records the rumble commands that SDL sends to one virtual pad. SDL calls Rumble as a plain C
// callback and passes the userdata pointer as self, so the PadLog must stay at its address while
// the pad exists.
struct PadLog {
    std::vector<std::pair<Uint16, Uint16>> rumbles;  // (low, high) as the pad received them
    static int SDLCALL Rumble(void* self, Uint16 low, Uint16 high) {
        static_cast<PadLog*>(self)->rumbles.emplace_back(low, high);
        // Zero tells SDL that the rumble worked.
        return 0;
    }
    // What was felt, without SDL's own "stop" calls at the end of a rumble.
    std::vector<std::pair<Uint16, Uint16>> Felt() const {
        // Both motors at zero is a stop, so a pair is kept when either motor runs: (65535, 0)
        // stays and (0, 0) goes.
        std::vector<std::pair<Uint16, Uint16>> out;
        for (const auto& r : rumbles)
            if (r.first != 0 || r.second != 0) out.push_back(r);
        return out;
    }
};

// Copies the pulses into the fixed array and counts them. The length is not checked here, so a
// list must not hold more than kMaxPulses entries.
kx::HapticPattern Pattern(std::initializer_list<kx::HapticPulse> pulses) {
    kx::HapticPattern p;
    for (const auto& pulse : pulses) p.pulses[static_cast<std::size_t>(p.count++)] = pulse;
    return p;
}

// Runs each test with the engine and SDL's game controller subsystem up. Teardown goes in reverse:
// pads first, while the subsystem still knows them, then the subsystem, then the engine.
class HapticsGamepadTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    }
    void TearDown() override {
        // Closes only what a test left open, since Close takes its pad off this list.
        for (SDL_GameController* pad : open_) SDL_GameControllerClose(pad);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);  // also detaches the virtual pads
        EngineTest::TearDown();
    }
    // A virtual game controller; with rumble motors when `log` is given. Returns its device index.
    int Attach(PadLog* log) {
        SDL_VirtualJoystickDesc d{};
        d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        d.naxes = SDL_CONTROLLER_AXIS_MAX;
        d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        d.name = log ? "pad with motors" : "pad without motors";
        // SDL treats a virtual pad without a Rumble callback as one that cannot rumble, so leaving
        // it unset makes the pad without motors.
        if (log) {
            d.userdata = log;
            d.Rumble = &PadLog::Rumble;
        }
        const int index = SDL_JoystickAttachVirtualEx(&d);
        EXPECT_GE(index, 0) << SDL_GetError();
        return index;
    }
    // Turns a device index from Attach into an open pad and remembers it for TearDown. Attaching
    // alone does not open the pad, a difference the support test depends on.
    SDL_GameController* Open(int index) {
        EXPECT_TRUE(SDL_IsGameController(index));
        SDL_GameController* pad = SDL_GameControllerOpen(index);
        EXPECT_NE(pad, nullptr) << SDL_GetError();
        if (pad) open_.push_back(pad);
        return pad;
    }
    void Close(SDL_GameController* pad) {
        SDL_GameControllerClose(pad);
        // Without this, TearDown would close the same pad a second time.
        std::erase(open_, pad);
    }
    PadLog log;  // outlives the pads: closing one tells it to stop
    std::vector<SDL_GameController*> open_;
};

// Uses plain TEST and not the fixture, because the fixture would start the controller subsystem
// that has to be absent here.
TEST(HapticsGamepadWithoutControllers, NothingIsSupportedAndPlayingDoesNothing) {
    kx::Engine::Reset();
    // Holds only if earlier tests in the same process gave back their SDL_InitSubSystem, as the
    // fixture's TearDown does.
    ASSERT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
    kx::HapticsGamepad haptics;
    EXPECT_FALSE(haptics.IsSupported());
    haptics.Play(Pattern({{1, 1, 0.1f, 0.1f}, {1, 1, 0.1f, 0}}));
    // Half a second of frames, past the second pulse's start at 0.2 s, so a later step of the
    // pattern would also have run without controllers.
    kx::Engine::Run(30);
    kx::Engine::Reset();
}

TEST_F(HapticsGamepadTest, OnlyAnOpenPadWithMotorsMakesHapticsSupported) {
    kx::HapticsGamepad haptics;
    Open(Attach(nullptr));
    EXPECT_FALSE(haptics.IsSupported()) << "a pad without motors";

    const int index = Attach(&log);
    EXPECT_FALSE(haptics.IsSupported()) << "plugged in but not opened yet";
    SDL_GameController* pad = Open(index);
    EXPECT_TRUE(haptics.IsSupported());
    // Two pads are open by now, but only the one with motors counts.
    EXPECT_EQ(kx::HapticsGamepad::RumblePadCount(), 1);

    Close(pad);
    EXPECT_FALSE(haptics.IsSupported());
    // The pad without motors is still open, so this plays with a pad present but none that can
    // rumble.
    haptics.Play(Pattern({{1, 1, 0.1f, 0}}));
    EXPECT_TRUE(log.Felt().empty());
}

TEST_F(HapticsGamepadTest, APatternRumblesEachPulseInTurnOnEngineTime) {
    Open(Attach(&log));
    kx::HapticsGamepad haptics;
    // The second pulse is due at 0.10 + 0.10 = 0.20 s. The frame counts below stop at 0.167 s and
    // 0.217 s, clear of that limit on both sides.
    haptics.Play(Pattern({{0.5f, 0.25f, 0.10f, 0.10f}, {1.0f, 0.0f, 0.05f, 0}}));
    using Felt = std::vector<std::pair<Uint16, Uint16>>;
    // Strengths scale to 65535 and round: 0.5 gives 32767.5, so 32768, and 0.25 gives 16383.75, so
    // 16384.
    EXPECT_EQ(log.Felt(), (Felt{{32768, 16384}})) << "the first pulse at once";

    kx::Engine::Run(10);  // 0.167 s: inside the first pulse and its gap
    EXPECT_EQ(log.Felt().size(), 1u);
    kx::Engine::Run(3);  // 0.217 s
    EXPECT_EQ(log.Felt(), (Felt{{32768, 16384}, {65535, 0}}));
    // One more second shows that the pattern ends after its last pulse and does not repeat.
    kx::Engine::Run(60);
    EXPECT_EQ(log.Felt().size(), 2u);
}

TEST_F(HapticsGamepadTest, ANewPatternReplacesTheOneInProgressAndAResetStopsTheRumble) {
    Open(Attach(&log));
    kx::HapticsGamepad haptics;
    haptics.Play(Pattern({{0.5f, 0.5f, 0.05f, 0.05f}, {0.9f, 0.9f, 0.05f, 0}}));
    // Replaces the pattern before its second pulse, due at 0.10 s. The 30 frames run to 0.5 s, so
    // a leftover 0.9 pulse would show up in the list.
    haptics.Play(Pattern({{0.2f, 0.6f, 0.30f, 0}}));
    kx::Engine::Run(30);
    using Felt = std::vector<std::pair<Uint16, Uint16>>;
    EXPECT_EQ(log.Felt(), (Felt{{32768, 32768}, {13107, 39321}}));

    haptics.Play(Pattern({{0.7f, 0.7f, 1.0f, 0}}));
    // The rumble was asked to last a second and no frame has run, so it cannot have ended by
    // itself: the stop must come from the reset.
    kx::Engine::Reset();
    ASSERT_FALSE(log.rumbles.empty());
    // Looks at the raw list, because Felt() leaves out the (0, 0) that is wanted here.
    EXPECT_EQ(log.rumbles.back(), (std::pair<Uint16, Uint16>{0, 0}));
}

}  // namespace

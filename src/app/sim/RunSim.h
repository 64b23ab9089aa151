#pragma once
// One run of the real "Game" scene, headless, at a fixed 1/60 s frame: a fresh world, the profile
// of kx::Paths::dataDir() put on the chosen level, gun and skin (tutorial off), the global generator
// in a given state before the scene's set-up, and a finger that is down or up in each frame. The
// same set-up and finger frames give the same run bit for bit.
//
// Frame 0 is the first frame after the run's set-up (the gun is made and hanging); the physics
// step phase is restarted there, as the recorder does in the windowed game.
// A fall ends the run as `fell`: the continue screen is declined, never answered.
// Traps: a RunSim resets the engine when it starts; only one may run at a time.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

class GameController;

namespace kestrix {

enum class SimOutcome { Running, Finished, Fell, Timeout };
const char* OutcomeName(SimOutcome o);
std::optional<SimOutcome> OutcomeFromName(std::string_view name);

struct SimSetup {
    int level = 1;  // 1-based, as the player sees it
    int gun = 1;    // 1-based gun number
    int skin = 1;   // 1-based
    std::uint32_t seed = 1;
    // When set, the generator's whole state before set-up (a recorded run); else InitState(seed).
    std::optional<std::array<std::uint32_t, 4>> rng;
    int arenaIndex = 0;  // the profile's last room colours (only the look depends on them)
    bool arenaSame = false;
    float fixedStep = 0.02f;  // seconds of the physics step
    long maxFrames = 60L * 60 * 5;
};

struct SimResult {
    SimOutcome outcome = SimOutcome::Running;
    long frames = 0;
    double seconds = 0;  // run time
    int shots = 0;
    int coins = 0;
    int stars = 0;
    int floor = 0;      // highest floor the gun reached
    int floors = 0;     // floors of the level
    float top = 0;      // highest gun position (units); not part of the printed line
    long topFrame = 0;  // the frame it was reached
    std::uint64_t hash = 0;
};

// The JSON line the tools print.
std::string ResultJson(const SimResult& r);
std::string HashText(std::uint64_t h);

// What the tools count of a run, the same for a headless run and a recorded windowed one: frames
// from the first frame after set-up, shots that spent a bullet, the highest gun position, and the
// outcome with the final-state hash.
class RunWatch {
public:
    void Begin(GameController& gc);
    void BeforeStep();
    // Counts the frame just stepped; the outcome once known (Timeout at `maxFrames`).
    SimOutcome AfterStep(long maxFrames);
    // Fills in the result for `o` from the run's state now.
    const SimResult& Conclude(SimOutcome o);
    const SimResult& result() const { return result_; }
    GameController* controller() const { return gc_; }

private:
    std::uint64_t StateHash() const;

    GameController* gc_ = nullptr;
    SimResult result_;
    float touchTime_ = 0;
    int bullets_ = 0;
    float maxY_ = 0;
};

class RunSim {
public:
    // Builds the world and runs the set-up frames. False with `error` set when the run cannot start.
    bool Start(const SimSetup& setup, std::string& error);
    // One frame with the finger down or up; false once the run has an outcome (or hit maxFrames).
    bool Step(bool fingerDown);
    bool done() const { return watch_.result().outcome != SimOutcome::Running; }
    long frame() const { return watch_.result().frames; }
    const SimResult& result() const { return watch_.result(); }
    GameController& controller() const { return *gc_; }
    // Ends the run here as a timeout (a driver that sees it cannot go on).
    void GiveUp() {
        if (running_ && !done()) watch_.Conclude(SimOutcome::Timeout);
    }
    // Ends the world (objects, routines, scenes).
    void Stop();
    ~RunSim() { Stop(); }

private:
    SimSetup setup_;
    RunWatch watch_;
    GameController* gc_ = nullptr;
    bool finger_ = false;
    bool running_ = false;
};

}  // namespace kestrix

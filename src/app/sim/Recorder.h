#pragma once
// Records the next run of the windowed game as a replay file. Call BeforeStep and AfterStep around
// every frame; the loop must step a fixed 1/60 s a frame (LoopOptions::pacedFixedStep), or the
// replay cannot be exact.
//
// It takes the run's set-up as it stands when the "Game" scene has just been built (the profile's
// level, gun and skin, the generator's whole state, the room colours' memory, the physics step) and
// restarts the physics step phase there, as a headless run does. Per frame it notes whether the run
// sees a finger (a touch counted and no advert holding the input). The file is written when the run
// has its outcome: finished, or fell at its first fall (what a continue does next is not recorded).
// A window closed mid-run writes a timeout at the frame reached. A tutorial run is passed over.
#include <filesystem>
#include <string>

#include "app/sim/Replay.h"

namespace kestrix {

class RunRecorder {
public:
    RunRecorder(std::filesystem::path file, std::string content);
    void BeforeStep();
    void AfterStep();
    // At the loop's end. True when the file was written.
    bool Finish();

private:
    enum class Phase { Waiting, SetUp, Running, Done };
    bool Write(SimOutcome o);

    std::filesystem::path file_;
    Phase phase_ = Phase::Waiting;
    GameController* gc_ = nullptr;
    GameController* passed_ = nullptr;  // a tutorial run left alone
    Replay replay_;
    RunWatch watch_;
    bool seen_ = false;  // the run saw a finger in the last frame
};

}  // namespace kestrix

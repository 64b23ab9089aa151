/*
 * Turns a live run into a saved replay with a small state machine, called once before and once
 * after every frame. BeforeStep waits for a controller whose gun is not made yet, copies the
 * set-up, and starts the watch when the gun appears; AfterStep turns the finger's state into tap
 * edges and asks the watch for an outcome. Both work on the same phase, replay and watch. Done is
 * never left, so one recorder writes at most one run.
 */
#include "app/sim/Recorder.h"

#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Logger.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputCapture.h"
#include "game/GameController.h"
#include "profile/DataManager.h"

namespace kestrix {

RunRecorder::RunRecorder(std::filesystem::path file, std::string content) : file_(std::move(file)) {
    replay_.content = std::move(content);
}

void RunRecorder::BeforeStep() {
    GameController* gc = GameController::instance();
    switch (phase_) {
        case Phase::Waiting: {
            const DataManager* dm = DataManager::instance();
            // A controller that already has its gun is past the point where the set-up can be
            // taken, so the recorder waits for another. Remembering the tutorial's controller in
            // passed_ keeps the message below from repeating every frame.
            if (!gc || gc->mGun || gc == passed_ || !dm) return;
            if (dm->showTutor()) {
                passed_ = gc;
                kx::Logger::Info("record: the tutorial run is not recorded; the next run is");
                return;
            }
            SimSetup& s = replay_.setup;
            // The replay's level and skin are one higher than the profile's: curLevel() 6 is
            // stored as 7.
            s.level = dm->curLevel() + 1;
            s.skin = dm->curSkin() + 1;
            s.rng = kx::Random::global().state();
            s.arenaIndex = dm->curArenaIndex;
            s.arenaSame = dm->curArenaTheSame;
            s.fixedStep = kx::Time::fixedDeltaTime;
            kx::Engine::ResetFixedStepPhase();
            gc_ = gc;
            phase_ = Phase::SetUp;
            return;
        }
        case Phase::SetUp:
            if (gc != gc_) {
                phase_ = Phase::Waiting;  // the scene went before its set-up
                return;
            }
            if (!gc->mGun) return;
            replay_.setup.gun = static_cast<int>(gc->gunType);
            watch_.Begin(*gc);
            phase_ = Phase::Running;
            // The frame that first shows the gun is also the first one watched, so it needs the
            // watch's BeforeStep too.
            [[fallthrough]];
        case Phase::Running:
            if (gc != gc_) {
                phase_ = Phase::Done;  // the run went without an outcome: nothing true to write
                kx::Logger::Error("record: the run ended without an outcome; nothing written");
                return;
            }
            watch_.BeforeStep();
            return;
        case Phase::Done:
            return;
    }
}

void RunRecorder::AfterStep() {
    if (phase_ != Phase::Running) return;
    const long frame = watch_.result().frames;
    const bool seen = kx::Input::touchCount() > 0 && !kx::InputCapture::blocked();
    // Only changes are stored, so entries alternate press, lift, press. A lift can therefore rely
    // on taps.back() being its own press.
    if (seen && !seen_) replay_.taps.push_back(frame);
    // A headless run lifts the finger before the last frame that still sees it (as a touch ending).
    if (!seen && seen_) {
        // Pressed at 100 and gone at 105, the lift is stored as 104. Gone at 101, it would be 100
        // again, and a replay's frames must strictly rise, so 101 is stored instead.
        if (frame - 1 <= replay_.taps.back()) {
            kx::Logger::Warning("record: a one-frame touch cannot be replayed exactly");
            replay_.taps.push_back(replay_.taps.back() + 1);
        } else {
            replay_.taps.push_back(frame - 1);
        }
    }
    seen_ = seen;
    const SimOutcome o = watch_.AfterStep(std::numeric_limits<long>::max());
    if (o != SimOutcome::Running) Write(o);
}

// The phase is set first, so a failed save is not tried again. A run finished at frame 2000 is
// stored with a limit of 2060, a timeout there with exactly 2000.
bool RunRecorder::Write(SimOutcome o) {
    phase_ = Phase::Done;
    const SimResult& r = watch_.Conclude(o);
    replay_.outcome = o;
    replay_.frames = r.frames;
    replay_.hash = r.hash;
    // A finished or fallen run ends by itself; a timeout ends where the recording stopped.
    replay_.setup.maxFrames = o == SimOutcome::Timeout ? r.frames : r.frames + 60;
    if (!replay_.Save(file_)) {
        kx::Logger::Error("record: cannot write " + file_.string());
        return false;
    }
    kx::Logger::Info("record: " + std::string(OutcomeName(o)) + " at frame " + std::to_string(r.frames) +
                     " written to " + file_.string());
    return true;
}

bool RunRecorder::Finish() {
    if (phase_ == Phase::Running) return Write(SimOutcome::Timeout);
    return phase_ == Phase::Done;
}

}  // namespace kestrix

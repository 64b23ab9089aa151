/*
 * Runs the game scene one fixed frame at a time and reduces the run to a result with a hash of its
 * end state. Start resets the engine, puts profile and generator into the requested state, loads
 * the scene and steps until the gun exists, then hands the controller to the watch. Each later
 * Step sends a touch change if there is one and brackets one engine frame between the watch's
 * BeforeStep and AfterStep. The first outcome other than Running makes Conclude fill in the
 * result, after which Step does nothing more.
 */
#include "app/sim/RunSim.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/GameContent.h"
#include "app/scenes/SceneRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "game/GameController.h"
#include "game/Gun.h"
#include "profile/DataManager.h"

namespace kestrix {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Start gives up after this many frames without a gun instead of looping forever.
constexpr int kMaxSetUpFrames = 10;
const kx::Vector2 kTouchAt{270.0f, 480.0f};

// 64-bit FNV-1a: each byte is XORed in before the multiply, and the unsigned product is meant to
// wrap. The order of the calls is part of the hash.
struct Fnv {
    std::uint64_t h = 14695981039346656037ull;
    void Bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    // Raw bytes, so a difference in the last bit counts, and 0.0 and -0.0 hash differently.
    void F(float v) { Bytes(&v, sizeof v); }
    // Widened first, so that each integer feeds eight bytes even where `long` has only four.
    void I(std::int64_t v) { Bytes(&v, sizeof v); }
};

}  // namespace

const char* OutcomeName(SimOutcome o) {
    switch (o) {
        case SimOutcome::Finished:
            return "finished";
        case SimOutcome::Fell:
            return "fell";
        case SimOutcome::Timeout:
            return "timeout";
        case SimOutcome::Running:
            break;
    }
    return "running";
}

std::optional<SimOutcome> OutcomeFromName(std::string_view name) {
    // Running is not tried, so "running" gives nullopt just like an unknown name.
    for (SimOutcome o : {SimOutcome::Finished, SimOutcome::Fell, SimOutcome::Timeout})
        if (name == OutcomeName(o)) return o;
    return std::nullopt;
}

std::string HashText(std::uint64_t h) {
    // 16 digits and the terminator; 255 becomes "00000000000000ff".
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

std::string ResultJson(const SimResult& r) {
    char line[320];
    std::snprintf(line, sizeof line,
                  "{\"outcome\":\"%s\",\"frames\":%ld,\"seconds\":%.3f,\"shots\":%d,\"coins\":%d,\"stars\":%d,"
                  "\"floor\":%d,\"floors\":%d,\"hash\":\"%s\"}",
                  OutcomeName(r.outcome), r.frames, r.seconds, r.shots, r.coins, r.stars, r.floor, r.floors,
                  HashText(r.hash).c_str());
    return line;
}

void RunWatch::Begin(GameController& gc) {
    gc_ = &gc;
    result_ = {};
    result_.floors = gc.maxFloors;
    maxY_ = gc.mGunTR->position().y;
}

void RunWatch::BeforeStep() {
    touchTime_ = gc_->touchTime;
    bullets_ = gc_->bullets;
}

SimOutcome RunWatch::AfterStep(long maxFrames) {
    ++result_.frames;
    // A shot shows as a changed, non-negative touchTime. The bullet count from before the frame
    // decides, since the frame may spend the last one: 1 before and 0 after still counts.
    if (gc_->touchTime != touchTime_ && gc_->touchTime >= 0.0f && bullets_ > 0) ++result_.shots;
    if (gc_->mGunTR->position().y > maxY_) {
        maxY_ = gc_->mGunTR->position().y;
        result_.topFrame = result_.frames;
    }
    const DataManager* dm = DataManager::instance();
    // The win is tested first and the limit last, so a run that wins in its last allowed frame is
    // finished, not timed out.
    if (dm && dm->gameWin) return SimOutcome::Finished;
    if (gc_->gState == GameController::GameState::GameOver) return SimOutcome::Fell;  // the continue is declined
    if (result_.frames >= maxFrames) return SimOutcome::Timeout;
    return SimOutcome::Running;
}

const SimResult& RunWatch::Conclude(SimOutcome o) {
    const GameController& gc = *gc_;
    result_.outcome = o;
    result_.seconds = gc.globalGameTime;
    result_.coins = gc.coins;
    result_.stars = gc.stars;
    result_.top = maxY_;
    const float piece = gc.pieceHeight();
    // With pieces 20 high, a top of 65 gives floor(3.25) - 1 = 2; a top of 15 gives -1, which the
    // clamp below lifts to 0.
    const int reached = piece > 0 ? static_cast<int>(std::floor(maxY_ / piece)) - 1 : 0;
    result_.floor = o == SimOutcome::Finished ? gc.maxFloors : std::clamp(reached, 0, gc.maxFloors);
    // Comes last because the hash reads the outcome, frames and shots from result_.
    result_.hash = StateHash();
    return result_;
}

std::uint64_t RunWatch::StateHash() const {
    const GameController& gc = *gc_;
    Fnv f;
    f.I(static_cast<int>(result_.outcome));
    f.I(result_.frames);
    const kx::Vector3 p = gc.mGunTR->position();
    const kx::Rigidbody& rb = *gc.mGun->rb;
    const kx::Vector3 v = rb.velocity();
    const kx::Vector3 w = rb.angularVelocity();
    // Adding, dropping or reordering a value here changes every hash, so hashes stored in replays
    // would no longer match.
    for (float x : {p.x, p.y, p.z, rb.rotationZDegrees(), v.x, v.y, v.z, w.x, w.y, w.z, gc.globalGameTime,
                    gc.cameraPosY, gc.wallsMax, gc.sectionsMax})
        f.F(x);
    for (int x : {gc.bullets, gc.coins, gc.stars, gc.curFloor, result_.shots}) f.I(x);
    return f.h;
}

bool RunSim::Start(const SimSetup& setup, std::string& error) {
    Stop();
    setup_ = setup;
    finger_ = false;
    GameContent& content = GameContent::Shared();
    if (setup.level < 1) {
        error = "levels count from 1";
        return false;
    }
    if (!content.guns.Find(static_cast<Guns::GunType>(setup.gun))) {
        error = "no gun " + std::to_string(setup.gun);
        return false;
    }
    kx::Engine::Reset();
    RegisterScenes();
    // Set after the reset, so that the reset cannot undo it.
    kx::Time::fixedDeltaTime = setup.fixedStep;
    DataManager* dm = DataManager::Init();
    if (!dm) {
        error = "the profile cannot be opened";
        return false;
    }
    dm->SetShowTutor(false);
    // The set-up counts from 1 and the profile from 0: level 3 is stored as 2.
    dm->SetCurLevel(setup.level - 1);
    dm->SetCurGun(setup.gun - 1);
    dm->SetCurSkin(setup.skin - 1);
    dm->curArenaIndex = setup.arenaIndex;
    dm->curArenaTheSame = setup.arenaSame;
    // Built at once between frames; the generator and the step phase are set where the recorder
    // reads them in the windowed game: after the build, before the set-up frame.
    kx::SceneManager::LoadScene("Game");
    if (setup.rng) {
        kx::Random::global().SetState(*setup.rng);
    } else {
        kx::Random::InitState(setup.seed);
    }
    kx::Engine::ResetFixedStepPhase();
    // The gun is looked for before each step, so the frame that makes it is the last set-up frame.
    // None of these frames is counted, as the watch begins afterwards.
    for (int i = 0; i < kMaxSetUpFrames && !(gc_ && gc_->mGun); ++i) {
        kx::Engine::Step(kFrame);
        gc_ = GameController::instance();
    }
    if (!gc_ || !gc_->mGun) {
        error = "the run did not set up";
        return false;
    }
    running_ = true;
    watch_.Begin(*gc_);
    return true;
}

bool RunSim::Step(bool fingerDown) {
    if (!running_ || done()) return false;
    // Only a change is sent, and before the engine steps, so that this frame already sees it:
    // down, down, up makes one TouchDown and one TouchUp.
    if (fingerDown != finger_) {
        if (fingerDown) {
            kx::Input::Simulate::TouchDown(0, kTouchAt);
        } else {
            kx::Input::Simulate::TouchUp(0);
        }
        finger_ = fingerDown;
    }
    watch_.BeforeStep();
    kx::Engine::Step(kFrame);
    if (const SimOutcome o = watch_.AfterStep(setup_.maxFrames); o != SimOutcome::Running) watch_.Conclude(o);
    return !done();
}

void RunSim::Stop() {
    // Makes a second Stop harmless, such as the destructor's after an explicit one. The watch is
    // not cleared, so the result can still be read.
    if (!running_) return;
    running_ = false;
    gc_ = nullptr;
    kx::Engine::Reset();
}

}  // namespace kestrix

/*
 * Slides a beam between two ends with one endless routine. Setup and OnEnable both centre the
 * position and start the motion; the routine then takes one step a frame, reversing `side` and
 * loading the rest timer at an end.
 */
#include "game/Mover.h"

#include <cmath>

#include "engine/core/Logger.h"
#include "engine/core/Time.h"

namespace {

float Finite(float v, const char* what) {
    // A NaN position would fail both end tests in Motion, so the beam would never turn round.
    if (std::isfinite(v)) return v;
    kx::Logger::Warning(std::string("Mover: ") + what + " is not a finite number; using 0");
    return 0.0f;
}

}  // namespace

void Mover::Setup(float newSpeed, float newSleep, float newRange, int newSide) {
    sleep = Finite(newSleep, "sleep");
    range = Finite(newRange, "range");
    side = newSide > 0 ? 1 : -1;
    speed = std::fabs(Finite(newSpeed, "speed"));
    moverPos = kx::Vector3(0.0f);
    FitRail();
    StartMotion();
}

void Mover::OnEnable() {
    if (!autoStart) return;
    moverPos = kx::Vector3(0.0f);
    StartMotion();
}

void Mover::StartMotion() {
    // One motion at a time: a second Setup while the first still runs would double the speed.
    if (motion_.IsRunning()) StopRoutine(motion_);
    motion_ = StartRoutine(Motion());
}

void Mover::FitRail() {
    if (!rail) return;
    const kx::Vector3 s = rail->localScale();
    // Range 2 with railExtra 0.55 gives 4.55; y and z keep their scale.
    rail->SetLocalScale(kx::Vector3(2.0f * std::fabs(range) + railExtra, s.y, s.z));
}

kx::Routine Mover::Motion() {
    sleepTime = 0.0f;
    for (;;) {
        if (sleepTime > 0.0f) {
            sleepTime -= kx::Time::deltaTime();
        } else {
            // Speed 2 moves 0.2 units a frame, so range 2 takes about ten frames from the centre.
            moverPos.x += speed * static_cast<float>(side) / 10.0f;
            if (moverPos.x > range) {
                side = -1;
                // Overshoot is cut off: 1.9 + 0.2 becomes 2, not 2.1.
                moverPos.x = range;
                sleepTime = sleep;
            } else if (moverPos.x < -range) {
                side = 1;
                moverPos.x = -range;
                sleepTime = sleep;
            }
            if (tr) tr->SetLocalPosition(kx::Vector3(moverPos.x, 0.0f, 0.0f));
        }
        co_await kx::NextFrame();
    }
}

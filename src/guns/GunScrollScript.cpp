/*
 * Turns one model about its vertical axis with a three-state machine: the input calls store
 * positions, speed and state, and Update moves the heading once a frame. A drag leaves its last
 * step in scrollingSpeed, which coasting then decays to a stop. Idle either spins, with speed as a
 * ramp, or eases home from stopDeg, with speed as the clock.
 */
#include "guns/GunScrollScript.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void GunScrollScript::ClickedHero(kx::Vector2 position) {
    lastPos = curPos = {position.x, position.y, 0};
    scrollState = ScrollState::Dragging;
}

void GunScrollScript::RotateHero(kx::Vector2 position) { curPos = {position.x, position.y, 0}; }

void GunScrollScript::StopDrugging() {
    speed = 0;
    scrollState = ScrollState::Scrolling;
}

void GunScrollScript::ResetDrugging() {
    speed = 0;
    scrollState = ScrollState::Idle;
}

void GunScrollScript::TurnOff() {
    scrollState = ScrollState::Idle;
    autoRotateToDefault = true;
}

void GunScrollScript::SetHeading(float degrees) {
    // Kept in 0..360 like a read-back Euler angle, so the turn home is never more than a turn.
    heading_ = std::fmod(degrees, 360.0f);
    if (heading_ < 0) heading_ += 360.0f;
    transform().SetLocalEulerAngles({tilt, heading_, 0});
}

void GunScrollScript::Update() {
    const float dt = kx::Time::deltaTime();
    switch (scrollState) {
        case ScrollState::Dragging:
            scrollingSpeed = (curPos.x - lastPos.x) * -0.5f;
            SetHeading(heading_ + scrollingSpeed);
            lastPos = curPos;
            break;
        case ScrollState::Scrolling:
            // The exponent counts frames of 1/60 s, so the decay per second is frame-rate
            // independent: a 1/30 s frame keeps about 88%, as two frames at 94% would.
            scrollingSpeed *= std::pow(0.94f, dt * 60.0f);
            SetHeading(heading_ + scrollingSpeed);
            if (std::fabs(scrollingSpeed) <= 0.02f) {
                stopDeg = heading_;
                scrollState = ScrollState::Idle;
            }
            break;
        case ScrollState::Idle:
            if (autoRotate) {
                speed = std::min(speed + dt, 1.0f);
                SetHeading(heading_ - speed);
                stopDeg = heading_;
            } else if (autoRotateToDefault && speed < 1) {
                speed += dt;
                const float t = std::clamp(speed, 0.0f, 1.0f);
                const float e = t * t * (3 - 2 * t);
                // From stopDeg 270, halfway gives 315; the final 360 is wrapped to 0 by
                // SetHeading.
                SetHeading(stopDeg * (1 - e) + 360.0f * e);
            }
            break;
    }
}

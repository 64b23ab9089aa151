#pragma once
// One model of the gun carousel: its slow spin while it is in front, the finger spin with its
// coasting stop, and the turn back to the default heading once it leaves the front.
// Units: degrees about the vertical axis, per frame (the spin is not scaled by frame time,
// except the coasting decay and the ramps, which use seconds).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class GunScrollScript : public kx::Component {
public:
    enum class ScrollState { Idle = 0, Dragging = 1, Scrolling = 2 };

    int scaleFrom = 45;  // uniform scale when not current
    int scaleTo = 100;   // when current
    kx::Vector3 posOffset{0, 0, 0};
    float tilt = 8;  // degrees about x, so the top of the gun shows a little

    bool autoRotate = false;
    bool autoRotateToDefault = false;
    ScrollState scrollState = ScrollState::Idle;
    kx::Vector3 lastPos{0, 0, 0}, curPos{0, 0, 0};
    float scrollingSpeed = 0;
    float speed = 0.1f;
    float stopDeg = 0;

    void ClickedHero(kx::Vector2 position);
    void RotateHero(kx::Vector2 position);
    void StopDrugging();
    void ResetDrugging();
    void TurnOff();

    float heading() const { return heading_; }
    void SetHeading(float degrees);

protected:
    void Update() override;

private:
    float heading_ = 0;
};

#pragma once
// A beam sliding to and fro along its object's own x axis: `tr` travels between -range and +range,
// speed / 10 units per frame, and rests `sleep` seconds of scaled time at each end. Placement
// turns the object by the map's angle and calls Setup; deactivating the object stops the motion.
// The optional `rail` (a part along x, one unit long at scale 1) is stretched by Setup to show the
// travel; a template without one leaves it null.
#include "engine/core/Fresh.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "game/ObjectController.h"

class Mover : public kx::Cloneable<Mover, ObjectController> {
public:
    float speed = 2.0f;               // tenths of a unit per frame
    float sleep = 2.0f;               // seconds of rest at each end
    float range = 2.0f;               // units either side of the object's origin
    bool autoStart = false;           // start moving each time the object becomes active (whole-level layout)
    kx::Ref<kx::Transform> tr{this};  // configured: the moving part
    float sleepTime = 0.0f;           // rest left, seconds
    kx::Vector3 moverPos{0.0f};       // tr's local position
    int side = 1;                     // +1 or -1: the direction of travel

    // Stores sleep, range and side (+1 for side > 0, else -1), speed = |speed|, moverPos = 0, and
    // starts the motion (stopping one still running). Non-finite values read as 0, with a warning.
    void Setup(float speed, float sleep, float range, int side);

    kx::Ref<kx::Transform> rail{this};  // optional part stretched to 2 * range plus railExtra along x
    float railExtra = 0.0f;             // the beam's length, so the rail reaches both end positions

    // Readies `count` motions' worth of routine frames at set-up, so placing pooled beams mid-run
    // does not touch the heap (pooled beams wake only when first placed).
    void ReserveMotions(int count) { kx::RoutineScheduler::ReserveFrames(Motion(), count); }

protected:
    void OnEnable() override;

private:
    void StartMotion();
    void FitRail();
    kx::Routine Motion();

    kx::Fresh<kx::RoutineHandle> motion_;  // a copy has no motion of its own until it starts one
};

#pragma once
// Keys of a placement. index, posXYZ and rotation are in every placement; speed, sleep and range
// only in those of movers and rotators (see Placement).

enum class ObjectKey : int {
    index = 1,     // ObjectIndex
    posXYZ = 2,    // section-local position, world units (one tile is one unit)
    rotation = 3,  // Euler angles, degrees
    speed = 4,     // movers: tenths of a unit per frame, sign gives the first direction; rotators: degrees per frame
    sleep = 5,     // movers: seconds of rest at each end
    range = 6,     // movers: travel either side of the placement, units
};

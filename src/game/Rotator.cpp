/*
 * Advances the z angle each frame, then turns objTR if set.
 */
#include "game/Rotator.h"

#include "game/FrameMotion.h"

void Rotator::Update() {
    newRotationVec.z = FrameMotion::KeepTurn(newRotationVec.z + speed);
    if (objTR) objTR->SetEulerAngles(newRotationVec);
}

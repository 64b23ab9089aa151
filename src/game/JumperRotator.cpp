/*
 * Adds `speed` to the x angle each frame, whatever the time scale.
 */
#include "game/JumperRotator.h"

#include "game/FrameMotion.h"

void JumperRotator::Update() {
    newRotationVec.x = FrameMotion::KeepTurn(newRotationVec.x + speed);
    if (tr) tr->SetLocalEulerAngles(newRotationVec);
}

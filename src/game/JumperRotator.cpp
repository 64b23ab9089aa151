#include "game/JumperRotator.h"

#include "game/FrameMotion.h"

void JumperRotator::Update() {
    newRotationVec.x = frame_motion::KeepTurn(newRotationVec.x + speed);
    if (tr) tr->SetLocalEulerAngles(newRotationVec);
}

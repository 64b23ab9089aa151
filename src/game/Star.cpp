#include "game/Star.h"

#include "game/FrameMotion.h"

void Star::Update() {
    newRotationVec.y = frame_motion::KeepTurn(newRotationVec.y + speed);
    if (tr) tr->SetLocalEulerAngles(newRotationVec);
}

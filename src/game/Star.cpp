#include "game/Star.h"

#include "game/FrameMotion.h"

void Star::Update() {
    newRotationVec.y = FrameMotion::KeepTurn(newRotationVec.y + speed);
    if (tr) tr->SetLocalEulerAngles(newRotationVec);
}

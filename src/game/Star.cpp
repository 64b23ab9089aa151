#include "game/Star.h"

#include "game/FrameMotion.h"

Star::Star(const Star& other)
    : Cloneable(other),
      tr(other.tr),
      speed(other.speed),
      newRotationVec(other.newRotationVec),
      trLink_(other, other.tr) {}

void Star::Update() {
    newRotationVec.y = frame_motion::KeepTurn(newRotationVec.y + speed);
    if (tr) tr->SetLocalEulerAngles(newRotationVec);
}

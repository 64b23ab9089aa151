#include "game/JumperRotator.h"

#include "game/FrameMotion.h"

JumperRotator::JumperRotator(const JumperRotator& other)
    : Cloneable(other),
      tr(other.tr),
      speed(other.speed),
      newRotationVec(other.newRotationVec),
      trLink_(other, other.tr) {}

void JumperRotator::Update() {
    newRotationVec.x = frame_motion::KeepTurn(newRotationVec.x + speed);
    if (tr) tr->SetLocalEulerAngles(newRotationVec);
}

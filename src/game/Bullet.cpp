#include "game/Bullet.h"

#include "game/FrameMotion.h"

Bullet::Bullet(const Bullet& other)
    : Cloneable(other),
      tr(other.tr),
      speed(other.speed),
      newRotationVec(other.newRotationVec),
      trLink_(other, other.tr) {}

void Bullet::Update() {
    newRotationVec.y = frame_motion::KeepTurn(newRotationVec.y + speed);
    if (tr) tr->SetLocalEulerAngles(newRotationVec);
}

#include "game/Bullet.h"

#include "game/FrameMotion.h"

void Bullet::Update() {
    newRotationVec.y = FrameMotion::KeepTurn(newRotationVec.y + speed);
    if (tr) tr->SetLocalEulerAngles(newRotationVec);
}

/*
 * Sets the tilt once at start, then advances the turn each frame and passes both angles to
 * FrameMotion.
 */
#include "game/Bullet.h"

#include "engine/core/GameObject.h"
#include "game/FrameMotion.h"

void Bullet::Start() {
    newRotationVec.x = kTilt;
    if (tr) model_ = tr->gameObject().GetComponent<kx::Renderer>();
}

void Bullet::Update() {
    newRotationVec.y = FrameMotion::KeepTurn(newRotationVec.y + speed);
    FrameMotion::ShowTurn(tr, model_, newRotationVec);
}

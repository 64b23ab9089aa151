/*
 * Adds `speed` to the star's y angle each frame and has FrameMotion show the turn.
 */
#include "game/Star.h"

#include "engine/core/GameObject.h"
#include "game/FrameMotion.h"

void Star::Start() {
    if (tr) model_ = tr->gameObject().GetComponent<kx::Renderer>();
}

void Star::Update() {
    newRotationVec.y = FrameMotion::KeepTurn(newRotationVec.y + speed);
    FrameMotion::ShowTurn(tr, model_, newRotationVec);
}

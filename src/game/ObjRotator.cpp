/*
 * Spins its object by a fixed step each frame, counting from angles read or drawn once in Start
 * and kept here instead of being read back.
 */
#include "game/ObjRotator.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/FrameMotion.h"

void ObjRotator::Start() {
    tr = &transform();
    model_ = GetComponent<kx::Renderer>();
    if (randomize) {
        newRotationVec = kx::Vector3(0.0f);
        if (rotationVec.x > 0.0f) newRotationVec.x = static_cast<float>(kx::Random::Range(0, 360));
        if (rotationVec.y > 0.0f) newRotationVec.y = static_cast<float>(kx::Random::Range(0, 360));
    } else {
        newRotationVec = tr->eulerAngles();
    }
    tr->SetEulerAngles(newRotationVec);
}

void ObjRotator::Update() {
    // `tr` is null until Start has run.
    if (!tr) return;
    newRotationVec.x = FrameMotion::KeepTurn(newRotationVec.x + rotationVec.x * speed);
    newRotationVec.y = FrameMotion::KeepTurn(newRotationVec.y + rotationVec.y * speed);
    // Any z turn read in Start is dropped from the first frame on.
    newRotationVec.z = 0.0f;
    FrameMotion::ShowTurn(tr, model_, newRotationVec);
}

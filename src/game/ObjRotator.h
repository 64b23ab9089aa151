#pragma once
// A decorative spinner (not pooled) on its own object: each frame it turns about x and y by
// rotationVec * speed degrees (z of rotationVec is ignored, so (0, 0, 5) does not turn).
// At start it takes the object's world Euler angles, or with `randomize` a random whole angle
// 0..359 about each of x and y whose rotationVec component is positive (drawn from kx::Random).
// Trap: the start angles are world angles and the frames write local ones, so under a turned
// parent the first frame adds the parent's turn once.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

class ObjRotator : public kx::Cloneable<ObjRotator> {
public:
    kx::Transform* tr = nullptr;    // its own transform, taken at start
    kx::Vector3 rotationVec{0.0f};  // configured: degrees per frame per unit of speed, about x and y
    float speed = 1.0f;
    bool randomize = false;  // configured
    kx::Vector3 newRotationVec{0.0f};

protected:
    void Start() override;
    void Update() override;

private:
    const kx::Renderer* model_ = nullptr;  // on its own object, taken at start (none: always shown)
};

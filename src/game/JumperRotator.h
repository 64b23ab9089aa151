#pragma once
// A decorative spinner (not pooled): `tr` turns about x by `speed` degrees per frame.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class JumperRotator : public kx::Cloneable<JumperRotator> {
public:
    kx::Ref<kx::Transform> tr{this};  // configured
    float speed = 1.0f;               // degrees per frame
    kx::Vector3 newRotationVec{0.0f};

protected:
    void Update() override;
};

#pragma once
// A decorative spinner (not pooled): `tr` turns about x by `speed` degrees per frame.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/PartLink.h"

class JumperRotator : public kx::Cloneable<JumperRotator> {
public:
    JumperRotator() = default;
    JumperRotator(const JumperRotator& other);

    kx::Transform* tr = nullptr;  // configured
    float speed = 1.0f;           // degrees per frame
    kx::Vector3 newRotationVec{0.0f};

protected:
    void Awake() override { trLink_.Apply(*this, tr); }
    void Update() override;

private:
    PartLink trLink_;
};

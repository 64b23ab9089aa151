#pragma once
// One object placement of a section: a small dictionary keyed by ObjectKey. index, posXYZ and
// rotation are always present; speed, sleep and range only once set (Has tells). Reading an absent
// value gives 0. Positions are section-local world units; rotations are Euler degrees.
#include <cstdint>

#include "engine/core/Math.h"
#include "level/ObjectIndex.h"
#include "level/ObjectKey.h"

class Placement {
public:
    Placement(ObjectIndex index, kx::Vector3 posXYZ, kx::Vector3 rotation)
        : index_(index),
          posXYZ_(posXYZ),
          rotation_(rotation),
          present_(Bit(ObjectKey::index) | Bit(ObjectKey::posXYZ) | Bit(ObjectKey::rotation)) {}

    bool Has(ObjectKey key) const { return (present_ & Bit(key)) != 0; }

    ObjectIndex index() const { return index_; }
    const kx::Vector3& posXYZ() const { return posXYZ_; }
    const kx::Vector3& rotation() const { return rotation_; }
    float speed() const { return speed_; }
    float sleep() const { return sleep_; }
    float range() const { return range_; }

    void SetSpeed(float v) {
        speed_ = v;
        present_ |= Bit(ObjectKey::speed);
    }
    void SetSleep(float v) {
        sleep_ = v;
        present_ |= Bit(ObjectKey::sleep);
    }
    void SetRange(float v) {
        range_ = v;
        present_ |= Bit(ObjectKey::range);
    }

    bool operator==(const Placement&) const = default;

private:
    static constexpr std::uint8_t Bit(ObjectKey key) { return static_cast<std::uint8_t>(1u << static_cast<int>(key)); }

    ObjectIndex index_;
    kx::Vector3 posXYZ_;
    kx::Vector3 rotation_;
    float speed_ = 0.0f;
    float sleep_ = 0.0f;
    float range_ = 0.0f;
    std::uint8_t present_;
};

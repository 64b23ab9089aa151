#pragma once
// Base of every pooled course object (coins, pick-ups, beams, rotators, pads, flippers). A pooled
// object is idle (inactive, not busy) or placed in a section (busy; active, or picked up and hidden).
// Subclasses are kx::Cloneable<Derived, ObjectController>; they get AwakeObject() instead of Awake.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "level/PooledObject.h"

class ObjectController : public kx::Component, public PooledObject {
public:
    // Tags templates; no rule reads it. Trap: not the numbering of ObjectIndex (section placements).
    enum class ObjectType {
        Undefind = 0,  // spelled so on purpose; keep it
        Coin = 1,
        Bullet = 2,
        Balk = 3,
        Mover_2 = 4,
        Mover_3 = 5,
        Mover_4 = 6,
        Rotator_2 = 7,
        Rotator_3 = 8,
        Rotator_4 = 9,
        Rotator_2_2 = 10,
        Rotator_2_3 = 11,
        Rotator_2_4 = 12,
        Jumper = 13,
        Flipper = 14,
        Star = 15,
        Rotator_5 = 16,
        Rotator_6 = 17,
        Rotator_2_5 = 18,
        Rotator_2_6 = 19,
    };

    ObjectController() = default;
    // A copy (kx::Instantiate) takes the kind only: it is idle, and takes its own objTR when it wakes.
    ObjectController(const ObjectController& other) : kx::Component(other), objType(other.objType) {}

    bool busy = false;               // placed in a section
    kx::Transform* objTR = nullptr;  // the object's own transform, taken when it is created
    ObjectType objType = ObjectType::Undefind;

    // Back to idle: not busy, inactive. Called when the object's section leaves the course.
    void TurnOff() override {
        busy = false;
        gameObject().SetActive(false);
    }

protected:
    void Awake() final {
        objTR = &transform();
        AwakeObject();
    }
    // Awake of the subclasses: objTR is set (and a copy's kx::Ref fields already point into its own tree).
    virtual void AwakeObject() {}
};

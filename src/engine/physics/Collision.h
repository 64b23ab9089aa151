#pragma once
// What OnCollisionEnter receives: the other side of a new solid contact, seen from the receiving
// object. Valid only during the callback; copy what you need.
#include "engine/core/Math.h"

namespace kx {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

class Collision {
public:
    static constexpr int kMaxContacts = 2;

    struct Contact {
        Vector3 point{0, 0, 0};   // world units, z = 0
        Vector3 normal{0, 0, 0};  // unit; points from the other collider toward this one
        float separation = 0;     // negative when the shapes overlap
    };

    Collision(Collider& self, Collider& other, Vector3 relativeVelocity, const Contact* contacts, int count);

    // The other side.
    Collider& collider() const { return *other_; }
    GameObject& gameObject() const;
    Transform& transform() const;
    Rigidbody* rigidbody() const;  // null when the other side is static
    // The receiving side's own collider.
    Collider& thisCollider() const { return *self_; }

    // This body's velocity minus the other's at the first contact point, just before the solver
    // acted (units per second, z = 0). Its length is the speed of the impact.
    Vector3 relativeVelocity() const { return relativeVelocity_; }
    int contactCount() const { return count_; }
    // Index 0 .. contactCount() - 1; anything else returns an empty contact.
    Contact GetContact(int index) const;

private:
    Collider* self_;
    Collider* other_;
    Vector3 relativeVelocity_;
    Contact contacts_[kMaxContacts];
    int count_;
};

}  // namespace kx

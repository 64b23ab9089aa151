/*
 * Builds the one-sided view of a contact that a collision callback receives; contact points are
 * copied in, while both colliders are held by pointer and the accessors go through the other one.
 */
#include "engine/physics/Collision.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace kx {

// The count is clamped to 0..2 before the copy, so 5 stores two.
Collision::Collision(Collider& self, Collider& other, Vector3 relativeVelocity, const Contact* contacts, int count)
    : self_(&self), other_(&other), relativeVelocity_(relativeVelocity), count_(std::clamp(count, 0, kMaxContacts)) {
    for (int i = 0; i < count_; ++i) contacts_[i] = contacts[i];
}

GameObject& Collision::gameObject() const { return other_->gameObject(); }
Transform& Collision::transform() const { return other_->transform(); }
Rigidbody* Collision::rigidbody() const { return other_->attachedRigidbody(); }

Collision::Contact Collision::GetContact(int index) const {
    if (index < 0 || index >= count_) return {};
    return contacts_[index];
}

}  // namespace kx

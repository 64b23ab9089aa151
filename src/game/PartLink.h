#pragma once
// Where a configured part (a child transform, a renderer, a collider) lies in a component's own
// object tree, so that a copy made by kx::Instantiate refers to the same part of its own tree and
// not to the original's. The copy constructor records the path from the original; Awake resolves it.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

class PartLink {
public:
    PartLink() = default;
    // Records the sibling indices from `owner`'s object down to `part`. Nothing is recorded when
    // `part` is null or lies outside owner's tree (the copy then keeps the original's reference).
    PartLink(const kx::Component& owner, const kx::Transform* part);

    bool recorded() const { return recorded_; }
    // The part at the recorded place under `owner`'s object; null when nothing was recorded or
    // the copy's tree has no such place.
    kx::Transform* Resolve(const kx::Component& owner) const;

    // Resolves `field` in place when a path was recorded (a transform or a component on the part).
    void Apply(const kx::Component& owner, kx::Transform*& field) const {
        if (recorded_) field = Resolve(owner);
    }
    template <class T>
    void Apply(const kx::Component& owner, T*& field) const {
        if (!recorded_) return;
        kx::Transform* t = Resolve(owner);
        field = t ? t->gameObject().GetComponent<T>() : nullptr;
    }

private:
    std::vector<std::int32_t> path_;  // child indices from the owner's object, outermost first
    bool recorded_ = false;
};

/*
 * Climbs from a part to its owner collecting sibling indices, then walks them down again in
 * another tree of the same shape.
 */
#include "game/PartLink.h"

#include <algorithm>

PartLink::PartLink(const kx::Component& owner, const kx::Transform* part) {
    if (!part) return;
    const kx::Transform* root = &owner.transform();
    for (const kx::Transform* t = part; t; t = t->parent()) {
        if (t == root) {
            // A part on the owner's own object gives an empty but recorded path, so Resolve
            // returns the owner's transform.
            std::reverse(path_.begin(), path_.end());
            recorded_ = true;
            return;
        }
        path_.push_back(t->GetSiblingIndex());
    }
    path_.clear();  // not under the owner's object
}

kx::Transform* PartLink::Resolve(const kx::Component& owner) const {
    if (!recorded_) return nullptr;
    kx::Transform* t = &owner.transform();
    for (const std::int32_t index : path_) {
        if (index < 0 || index >= t->childCount()) return nullptr;
        t = t->GetChild(index);
    }
    return t;
}

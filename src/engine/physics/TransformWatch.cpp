/*
 * Takes a snapshot of the local poses along a parent chain and later walks the same chain again to
 * see whether it differs. Capture fills the entries in walk order, and Changed compares entry i
 * with the i-th transform it meets.
 */
#include "engine/physics/TransformWatch.h"

#include "engine/core/Transform.h"
#include "engine/physics/PlanarPose.h"

namespace kx {

void TransformWatch::Capture(const Transform* t, const Transform* stop) {
    count_ = 0;
    deep_ = false;
    for (; t && t != stop; t = t->parent()) {
        if (count_ == kDepth) {
            deep_ = true;
            return;
        }
        entries_[static_cast<size_t>(count_++)] = {t, t->changeCount(), t->localPosition(), t->localRotation(),
                                                   t->localScale()};
    }
}

bool TransformWatch::Changed(const Transform* t, const Transform* stop) const {
    if (count_ < 0) return true;
    int i = 0;
    for (; t && t != stop; t = t->parent(), ++i) {
        // The walk has outrun the record: a chain recorded whole has grown, while a deep one
        // leaves the transforms from here up to ChainChanged.
        if (i == count_) return !deep_ || ChainChanged(t, stop);
        const Entry& e = entries_[static_cast<size_t>(i)];
        if (e.transform != t) return true;
        if (t->hasChanged && t->changeCount() != e.changes &&
            (t->localPosition() != e.position || t->localRotation() != e.rotation || t->localScale() != e.scale))
            return true;
    }
    // Ending with i below count_ means the chain got shorter, say 2 transforms now against 3
    // recorded.
    return i != count_;
}

}  // namespace kx

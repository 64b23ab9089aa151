#pragma once
// Tells whether a chain of transforms (a shape's object and its parents up to its body, or a
// body's parents) really moved since the last look. hasChanged alone is not enough: physics may
// clear only the flags of its own transforms, so a parent's flag set once (a pooled section placed
// long ago) stays set. The watch keeps each transform's local pose and compares the flagged ones
// that were set again since (their change count moved), which costs a few compares instead of a
// world pose per step.
#include <array>
#include <cstdint>

#include "engine/core/Math.h"

namespace kx {

class Transform;

class TransformWatch {
public:
    // Records the chain from `from` up to (not including) `stop`.
    void Capture(const Transform* from, const Transform* stop);
    // True when a flagged transform of the chain has another local pose than recorded, when the
    // chain is not the recorded one (reparented), or when nothing was recorded yet.
    bool Changed(const Transform* from, const Transform* stop) const;

private:
    static constexpr int kDepth = 4;  // deeper chains fall back to the flags alone
    struct Entry {
        const Transform* transform = nullptr;
        std::uint32_t changes = 0;
        Vector3 position{0, 0, 0};
        Quaternion rotation{1, 0, 0, 0};
        Vector3 scale{1, 1, 1};
    };
    std::array<Entry, kDepth> entries_{};
    int count_ = -1;  // -1: nothing recorded
    bool deep_ = false;
};

}  // namespace kx

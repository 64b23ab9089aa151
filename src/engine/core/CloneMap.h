#pragma once
// What one kx::Instantiate copied: every GameObject, Transform and Component of the original tree,
// each with its copy. The reference fields of the copies (kx::Ref, kx::RefList) are rewritten
// through it once the whole tree is copied.
#include <unordered_map>

#include "engine/core/Object.h"

namespace kx {

class CloneMap {
public:
    // The copy of `original` when it lies in the copied tree (null for a component of the tree
    // that was not copied because it is not Cloneable); `original` itself when it lies outside.
    Object* Map(Object* original) const {
        const auto it = copies_.find(original);
        return it == copies_.end() ? original : it->second;
    }

private:
    friend class GameObject;
    std::unordered_map<const Object*, Object*> copies_;
};

}  // namespace kx

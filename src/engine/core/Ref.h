#pragma once
// Reference fields that kx::Instantiate rewrites in a copy, so a component needs no copy code of
// its own. Declare a pointer into the component's own object tree as
//     kx::Ref<kx::Transform> gunPoint{this};
//     kx::RefList<kx::Collider> colliders{this};
// and keep the defaulted copy: the copy's field points at the same part of the copy's tree. A
// reference to something outside the copied tree keeps pointing there; one to a component of the
// tree that was not copied (not Cloneable) becomes null.
// Traps: T derives from kx::Object and must be complete where the component is constructed
// (include its header; a forward declaration does not compile). Only a member of the component
// itself, given the component's own `this`, is rewritten; a plain T* member is copied as it is.
#include <utility>
#include <vector>

#include "engine/core/CloneMap.h"
#include "engine/core/Component.h"

namespace kx {

template <class T>
class Ref {
public:
    explicit Ref(Component* owner) { owner->RegisterReference(this, sizeof(*this), &Remap); }
    Ref(const Ref&) = default;  // the copy's owner already lists this field
    Ref& operator=(const Ref&) = default;
    Ref& operator=(T* value) {
        ptr_ = value;
        return *this;
    }

    T* get() const { return ptr_; }
    operator T*() const { return ptr_; }
    T* operator->() const { return ptr_; }
    T& operator*() const { return *ptr_; }

private:
    static void Remap(void* field, const CloneMap& map) {
        T*& p = static_cast<Ref*>(field)->ptr_;
        if (p) p = static_cast<T*>(map.Map(p));
    }

    T* ptr_ = nullptr;
};

// A list of references, rewritten element by element (a part that was not copied becomes null,
// so indices keep their meaning).
template <class T>
class RefList : public std::vector<T*> {
public:
    explicit RefList(Component* owner) { owner->RegisterReference(this, sizeof(*this), &Remap); }
    RefList(const RefList&) = default;
    RefList& operator=(const RefList&) = default;
    RefList& operator=(std::vector<T*> items) {
        std::vector<T*>::operator=(std::move(items));
        return *this;
    }

private:
    static void Remap(void* field, const CloneMap& map) {
        for (T*& p : *static_cast<RefList*>(field))
            if (p) p = static_cast<T*>(map.Map(p));
    }
};

}  // namespace kx

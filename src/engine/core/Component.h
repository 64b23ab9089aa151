#pragma once
// Behaviour attached to a GameObject. Override the hooks; the engine calls them through
// non-virtual entry points that do the bookkeeping, so an override never needs to call the base.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace kx {

class GameObject;
class Transform;
class Collider;
class Collision;
class CloneMap;
template <class T>
class Ref;
template <class T>
class RefList;
template <class Derived, class Base>
class Cloneable;

class Component : public Object {
public:
    Component() = default;
    // A copy (made by Instantiate) takes the configuration only: it is not attached, awake or
    // started. Its kx::Ref fields are rewritten to the copied tree once the whole tree is copied.
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    // Calls OnEnable / OnDisable when the object is active in the hierarchy.
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const { return on_; }

    template <class T>
    T* GetComponent() const;

    // Runs the routine at once up to its first wait, then once per frame after Update until it
    // ends. Returns an empty handle if the routine ended before its first wait or if this
    // component's object is inactive. Routines end with their component: deactivating the object,
    // destroying the component or unloading its scene stops them (disabling the component does not).
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Copies this component for Instantiate; components that can be copied override it (see
    // Cloneable). Trap: a plain pointer field of the copy still points where the original's did;
    // declare references into the tree as kx::Ref or kx::RefList (engine/core/Ref.h).
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }

protected:
    // Once, when the object is first active in the hierarchy (after the scene or template that
    // made it is complete). Other objects of the same scene may not be awake yet.
    virtual void Awake() {}
    // Each time the component becomes enabled and its object active; always after Awake.
    virtual void OnEnable() {}
    // Once, at the start of the first frame in which the component is enabled, before any
    // FixedUpdate or Update of that frame. Every object of its scene has had Awake.
    virtual void Start() {}
    // Each frame while enabled and active, after Start.
    virtual void Update() { MarkIdle(kIdleUpdate); }
    // Each physics step while enabled and active, after Start; Time::deltaTime() is the step.
    virtual void FixedUpdate() { MarkIdle(kIdleFixedUpdate); }
    // Each frame after every Update, routine and tween.
    virtual void LateUpdate() { MarkIdle(kIdleLateUpdate); }
    // When the component is disabled, its object deactivated or destroyed.
    virtual void OnDisable() {}
    // Once, when a component that had Awake is destroyed (also by a scene unload).
    virtual void OnDestroy() {}
    // Focus and pause notices of the application, for every enabled component of an active object.
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}

public:
    // Physics callbacks, delivered after the step, never from inside the solver. Like the frame
    // hooks, the base versions mark themselves unused on their first call and the delivery skips
    // them from then on (the same trap: an override must never call these).
    virtual void OnTriggerEnter(Collider& /*other*/) { idleHooks_ |= kIdleTriggerEnter; }
    virtual void OnTriggerExit(Collider& /*other*/) { idleHooks_ |= kIdleTriggerExit; }
    virtual void OnCollisionEnter(Collision& /*collision*/) { idleHooks_ |= kIdleCollisionEnter; }
    static constexpr std::uint8_t kIdleTriggerEnter = 8;
    static constexpr std::uint8_t kIdleTriggerExit = 16;
    static constexpr std::uint8_t kIdleCollisionEnter = 32;
    // True once the class's hook is known to be the empty base version.
    bool IsIdle(std::uint8_t hook) const { return (idleHooks_ & hook) != 0; }

private:
    friend class GameObject;
    friend class World;
    friend class Engine;

    void DoAwake();
    void DoEnable();
    void DoDisable();
    void DoStart();
    void DoDestroy();

    static constexpr std::uint8_t kIdleUpdate = 1;
    static constexpr std::uint8_t kIdleFixedUpdate = 2;
    static constexpr std::uint8_t kIdleLateUpdate = 4;
    void MarkIdle(std::uint8_t hook);

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool on_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    bool pendingDestroy_ = false;
    int slot_ = -1;  // index in the update list or the start list
    bool inStartList_ = false;
    // The per-frame hooks this component's class leaves empty: the base versions mark themselves
    // here when first called, and the update lists skip them from then on. Trap: so an override
    // must never call Component's own Update, FixedUpdate or LateUpdate.
    std::uint8_t idleHooks_ = 0;
    int routineCount_ = 0;  // routines this component owns, kept by the scheduler

    friend class RoutineScheduler;

    // The reference fields of this component (kx::Ref, kx::RefList), by their place in it; a copy
    // takes the list with the rest of its configuration.
    template <class T>
    friend class Ref;
    template <class T>
    friend class RefList;
    template <class Derived, class Base>
    friend class Cloneable;
    using RemapField = void (*)(void* field, const CloneMap& map);
    struct ReferenceField {
        std::ptrdiff_t offset;  // bytes from this Component
        std::size_t size;
        RemapField remap;
    };
    void RegisterReference(const void* field, std::size_t size, RemapField remap);
    // Drops (with an error) fields that do not lie inside the object [start, start + size): a Ref
    // that was given this component's `this` without being its member.
    void KeepReferencesWithin(const void* start, std::size_t size);
    void RemapReferences(const CloneMap& map);
    std::vector<ReferenceField> references_;
};

// Makes a component copyable by Instantiate: class Spin : public Cloneable<Spin> { ... }; the copy
// is Derived's own (defaulted) copy, with its kx::Ref fields rewritten to the copied tree.
template <class Derived, class Base = Component>
class Cloneable : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        auto copy = std::make_unique<Derived>(static_cast<const Derived&>(*this));
        copy->KeepReferencesWithin(copy.get(), sizeof(Derived));
        return copy;
    }
};

}  // namespace kx

#include "engine/core/GameObject.h"

namespace kx {
template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
}  // namespace kx

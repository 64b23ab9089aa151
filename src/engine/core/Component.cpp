/*
 * Moves a component through its life: each Do method sets its flag and World list first and calls
 * the overridable hook last, so a hook that calls back in finds the new state. A component that
 * has not started waits on the starting list, a started one goes straight to the live list.
 * Reference fields are kept as byte offsets, which lets a copy reuse the original's list on its
 * own memory.
 */
#include "engine/core/Component.h"

#include "engine/core/Logger.h"
#include "engine/core/World.h"

namespace kx {

Component::Component(const Component& other)
    : Object(other), enabled_(other.enabled_), references_(other.references_) {}

Component::~Component() {
    if (routineCount_ != 0) RoutineScheduler::StopAll(*this);
}

Transform& Component::transform() const { return gameObject_->transform(); }

void Component::SetEnabled(bool value) {
    // Without an awake component on a live, fully built object only the flag is stored. The on_
    // tests below keep OnEnable and OnDisable in strict alternation.
    if (enabled_ == value) return;
    enabled_ = value;
    if (!gameObject_ || gameObject_->constructing_ || !gameObject_->live_ || !awoken_ || destroyed_) return;
    if (value && !on_)
        DoEnable();
    else if (!value && on_)
        DoDisable();
}

void Component::DoAwake() {
    awoken_ = true;
    Awake();
}

void Component::DoEnable() {
    on_ = true;
    if (started_)
        World::AddLive(*this);
    else
        World::AddStarting(*this);
    OnEnable();
}

void Component::DoDisable() {
    on_ = false;
    World::Remove(*this);
    OnDisable();
}

void Component::MarkIdle(std::uint8_t hook) {
    idleHooks_ |= hook;
    World::MarkIdle(*this);
}

void Component::DoStart() {
    started_ = true;
    Start();
}

void Component::DoDestroy() {
    // Set before the hook, so a StartRoutine from OnDestroy gets an empty handle and a SetEnabled
    // calls no further hooks.
    destroyed_ = true;
    OnDestroy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!gameObject_ || !gameObject_->activeInHierarchy() || destroyed_) {
        Logger::Warning("A routine could not start: object '" + (gameObject_ ? gameObject_->name() : std::string("?")) +
                        "' is inactive");
        return {};
    }
    return RoutineScheduler::Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) { RoutineScheduler::Stop(handle); }

void Component::StopAllRoutines() {
    if (routineCount_ != 0) RoutineScheduler::StopAll(*this);
}

void Component::RegisterReference(const void* field, std::size_t size, RemapField remap) {
    const std::ptrdiff_t offset = static_cast<const char*>(field) - reinterpret_cast<const char*>(this);
    for (const ReferenceField& f : references_)
        if (f.offset == offset) return;  // a copy constructor that left the field to its initialiser
    references_.push_back({offset, size, remap});
}

void Component::KeepReferencesWithin(const void* start, std::size_t size) {
    // Not 0 when Derived has another base laid out before Component. With first 0 and size 64, a
    // field of 8 bytes at offset 56 stays and one at 64 is dropped.
    const std::ptrdiff_t first = static_cast<const char*>(start) - reinterpret_cast<const char*>(this);
    const std::ptrdiff_t end = first + static_cast<std::ptrdiff_t>(size);
    std::erase_if(references_, [&](const ReferenceField& f) {
        if (f.offset >= first && f.offset + static_cast<std::ptrdiff_t>(f.size) <= end) return false;
        Logger::Error("a kx::Ref given a component's `this` is not a member of that component; a copy leaves it alone");
        return true;
    });
}

void Component::RemapReferences(const CloneMap& map) {
    for (const ReferenceField& f : references_) f.remap(reinterpret_cast<char*>(this) + f.offset, map);
}

}  // namespace kx

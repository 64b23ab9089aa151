#include "engine/core/Component.h"

#include "engine/core/Logger.h"
#include "engine/core/World.h"

namespace kx {

Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() {
    if (routineCount_ != 0) RoutineScheduler::StopAll(*this);
}

Transform& Component::transform() const { return gameObject_->transform(); }

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    if (!gameObject_ || gameObject_->constructing_ || !gameObject_->live_ || !awoken_ || destroyed_) return;
    if (value && !on_) DoEnable();
    else if (!value && on_) DoDisable();
}

void Component::DoAwake() {
    awoken_ = true;
    Awake();
}

void Component::DoEnable() {
    on_ = true;
    if (started_) World::AddLive(*this);
    else World::AddStarting(*this);
    OnEnable();
}

void Component::DoDisable() {
    on_ = false;
    World::Remove(*this);
    OnDisable();
}

void Component::DoStart() {
    started_ = true;
    Start();
}

void Component::DoDestroy() {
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

}  // namespace kx

#pragma once
// Base of everything a tween or an event listener can be bound to and the engine can destroy: game
// objects, components, materials. Destroying an Object kills every tween bound to it and drops every
// listener bound to it (Event::Add(owner, ...)), so neither outlives its target.
#include <cstdint>

namespace kx {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&);             // a copy is a new object: new id, no tweens, no listeners
    Object& operator=(const Object&);  // keeps this object's identity
    Object(Object&&) = delete;

    std::uint64_t instanceId() const { return id_; }

private:
    friend class TweenManager;
    friend class EventBinding;
    std::uint64_t id_;
    std::uint32_t tweenCount_ = 0;     // tweens bound to this object, kept by the tween manager
    std::uint32_t listenerCount_ = 0;  // event listeners bound to this object
};

}  // namespace kx

#pragma once
// Base of everything a tween can be bound to and the engine can destroy: game objects, components,
// materials. Destroying an Object kills every tween bound to it, so a tween never outlives its target.
#include <cstdint>

namespace kx {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&);             // a copy is a new object: new id, no tweens
    Object& operator=(const Object&);  // keeps this object's identity
    Object(Object&&) = delete;

    std::uint64_t instanceId() const { return id_; }

private:
    friend class TweenManager;
    std::uint64_t id_;
    std::uint32_t tweenCount_ = 0;  // tweens bound to this object, kept by the tween manager
};

}  // namespace kx

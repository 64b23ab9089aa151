#pragma once
// Event listeners bound to an Object end with it, as tweens do: an Object that dies with bound
// listeners has them dropped from every event that holds one, so a listener never runs on a dead
// object. Events reach this through Event::Add(owner, listener); nothing else needs it.
// Main thread only.
#include <cstdint>

namespace kx {

class Object;

class EventBinding {
public:
    // An event that may hold listeners bound to objects.
    class Holder {
    public:
        virtual void DropListenersOf(const Object& owner) = 0;

    protected:
        ~Holder() = default;
    };

    // A listener bound to `owner` was added to `holder` / removed from one.
    static void Bind(Object& owner, Holder& holder);
    static void Unbind(Object& owner);
    // The holder is going away (it has unbound its listeners first).
    static void Forget(Holder& holder);
    // From ~Object, when it still has bound listeners.
    static void DropListenersOf(Object& owner);

    static std::uint32_t BoundListeners(const Object& owner);
};

}  // namespace kx

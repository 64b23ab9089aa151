/*
 * Numbers objects from 1 upwards and, on destruction, calls the tween and listener code only when
 * a count shows something still bound.
 */
#include "engine/core/Object.h"

#include "engine/core/EventBinding.h"
#include "engine/tween/TweenManager.h"

namespace kx {
namespace {
std::uint64_t nextId = 1;
}

Object::Object() : id_(nextId++) {}

Object::Object(const Object&) : id_(nextId++) {}

Object& Object::operator=(const Object&) { return *this; }

Object::~Object() {
    if (tweenCount_ != 0) TweenManager::KillTarget(this);
    if (listenerCount_ != 0) EventBinding::DropListenersOf(*this);
}

}  // namespace kx

#pragma once
// A component field that a copy starts afresh (default-constructed) instead of copying: run-time
// state that belongs to one object, such as the handle of its running routine or a material it
// took for itself at Start. In every other way it is a T. T is a class type.
#include <type_traits>
#include <utility>

namespace kx {

template <class T>
class Fresh : public T {
    static_assert(std::is_class_v<T>, "kx::Fresh holds a class type");

public:
    using T::T;
    Fresh() = default;
    Fresh(const Fresh&) : T() {}
    Fresh& operator=(const Fresh& other) {
        T::operator=(other);
        return *this;
    }
    template <class U>
    Fresh& operator=(U&& value) {
        T::operator=(std::forward<U>(value));
        return *this;
    }
};

}  // namespace kx

#pragma once
// dynamic_cast for objects such as components, with the answer remembered per dynamic type. A
// cast that fails walks the class graph comparing type names (a strcmp each on this ABI), and the
// per-frame walks (GetComponent, the UI's layout and hit tests, event handlers) fail far more
// often than they succeed. A remembered "no" costs a table probe; a "yes" is a static_cast where
// the class graph allows one, else the real cast.
// Per thread and per target type, a fixed table (nothing is allocated); past its size the plain
// cast answers. Trap: only for polymorphic sources (typeid must read the dynamic type).
#include <array>
#include <cstdint>
#include <typeinfo>

namespace kx {

template <class T, class From>
T* ComponentCast(From* object) {
    if (object == nullptr) return nullptr;
    struct Seen {
        const std::type_info* type;
        bool is;
    };
    constexpr std::size_t kSlots = 64;  // a power of two
    thread_local std::array<Seen, kSlots> seen{};
    const std::type_info* type = &typeid(*object);
    const auto start = static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(type) >> 4);
    for (std::size_t probe = 0; probe < kSlots; ++probe) {
        Seen& s = seen[(start + probe) & (kSlots - 1)];
        if (s.type == type) {
            if (!s.is) return nullptr;
            if constexpr (requires { static_cast<T*>(object); })
                return static_cast<T*>(object);
            else
                return dynamic_cast<T*>(object);
        }
        if (s.type == nullptr) {
            T* cast = dynamic_cast<T*>(object);
            s = {type, cast != nullptr};
            return cast;
        }
    }
    return dynamic_cast<T*>(object);  // the table is full
}

}  // namespace kx

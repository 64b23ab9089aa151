/*
 * Maps property names to small integers and back through one table that only grows. An id is the
 * position of its name in the deque, and the map gives the reverse lookup. The built-in names are
 * entered before any other, which makes their ids match the constants in the header.
 */
#include "engine/render/ShaderProperty.h"

#include <deque>
#include <string>
#include <unordered_map>

namespace kx {
namespace {

// The is_transparent tag, with std::equal_to<>, lets find take a string_view without building a
// std::string.
struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct Table {
    std::unordered_map<std::string, int, Hash, std::equal_to<>> ids;
    std::deque<std::string> names;  // deque: views into it stay valid as it grows
};

Table Make() {
    Table t;
    // In the order of the ids in the header.
    for (const char* n : {"_Color", "_ToonColor", "_ShadowColor", "_ColorFog", "_Fade", "_MainTex", "_ToonMask",
                          "_ShadowTex", "_Glitch", "_GlitchTex", "_Close"}) {
        t.names.emplace_back(n);
        // The name is already in the deque, hence the minus one: after "_Color" the size is 1 and
        // the id is 0.
        t.ids.emplace(t.names.back(), static_cast<int>(t.names.size()) - 1);
    }
    return t;
}

// Built on the first call, so other static initialisers can already intern names.
Table& T() {
    static Table t = Make();
    return t;
}

}  // namespace

int ShaderProperty::ToId(std::string_view name) {
    Table& t = T();
    if (auto it = t.ids.find(name); it != t.ids.end()) return it->second;
    const int id = static_cast<int>(t.names.size());
    t.names.emplace_back(name);
    t.ids.emplace(t.names.back(), id);
    return id;
}

int ShaderProperty::Find(std::string_view name) {
    Table& t = T();
    auto it = t.ids.find(name);
    return it == t.ids.end() ? -1 : it->second;
}

std::string_view ShaderProperty::Name(int id) {
    Table& t = T();
    if (id < 0 || id >= static_cast<int>(t.names.size())) return {};
    return t.names[static_cast<size_t>(id)];
}

}  // namespace kx

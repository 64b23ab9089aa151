/*
 * Reads a map object's properties once, in the constructor, and sorts them into usable values and
 * problem texts. Both accepted forms, keyed object and editor array, end in Add, which applies the
 * same checks to each property. A bad entry is left out and reading goes on, so one pass reports
 * them all.
 */
#include "level/MapProperties.h"

#include <charconv>
#include <cmath>

namespace {

std::string Quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

// What the editor writes for a whole number it knows no type for.
constexpr std::string_view kUntyped = "qlonglong";

}  // namespace

MapProperties::MapProperties(const kx::JsonValue& properties) {
    if (!properties.exists()) return;
    if (properties.IsObject()) {
        // The keyed form has no place for a type, so its values count as untyped and may hold
        // fractions.
        for (const std::string& key : properties.Keys()) Add(key, properties[key], kUntyped);
        return;
    }
    if (!properties.IsArray()) {
        problems_.push_back("properties is a " + std::string(properties.KindName()) +
                            ", not an object keyed by name nor an array of name, type and value entries");
        return;
    }
    for (std::size_t i = 0; i < properties.size(); ++i) {
        const kx::JsonValue entry = properties[i];
        const std::string where = "property entry " + std::to_string(i);
        if (!entry.IsObject()) {
            problems_.push_back(where + " is a " + entry.KindName() + ", not an object with name, type and value");
            continue;
        }
        const kx::JsonValue name = entry["name"];
        if (!name.IsString() || name.AsString().empty()) {
            problems_.push_back(where + " has no name");
            continue;
        }
        const kx::JsonValue type = entry["type"];
        if (type.exists() && !type.IsString()) {
            problems_.push_back("property " + Quoted(name.AsString()) + " has a type that is a " + type.KindName() +
                                ", not text");
            continue;
        }
        Add(name.AsString(), entry["value"], type.exists() ? type.AsString() : kUntyped);
    }
}

// The checks run from type to value and stop at the first failure, so a property adds either one
// value or one problem. Names are not compared with earlier ones.
void MapProperties::Add(std::string_view name, const kx::JsonValue& value, std::string_view type) {
    const std::string what = "property " + Quoted(name);
    if (type != "int" && type != "float" && type != kUntyped) {
        problems_.push_back(what + " is of type " + Quoted(type) + "; only int and float properties are read");
        return;
    }
    if (!value.IsNumber()) {
        problems_.push_back(
            what + (value.exists() ? " is a " + std::string(value.KindName()) + ", not a number" : " has no value"));
        return;
    }
    // An int holding 2.5 is refused because its truncated value is 2, while 2.0 passes. The same
    // 2.5 typed float or untyped is kept.
    if (type == "int" && value.AsDouble() != std::trunc(value.AsDouble())) {
        char text[32];
        // to_chars writes the shortest exact form, at most 24 characters for a double, so the
        // buffer cannot run out.
        const auto end = std::to_chars(text, text + sizeof text, value.AsDouble()).ptr;
        problems_.push_back(what + " is an int but holds " + std::string(text, end));
        return;
    }
    values_.emplace_back(name, value);
}

kx::JsonValue MapProperties::operator[](std::string_view name) const {
    // When a name occurs twice, the entry read first wins.
    for (const auto& [n, v] : values_) {
        if (n == name) return v;
    }
    return {};
}

// The views point into values_, so they must not be used after this object is gone.
std::vector<std::string_view> MapProperties::Names() const {
    std::vector<std::string_view> names;
    names.reserve(values_.size());
    for (const auto& entry : values_) names.push_back(entry.first);
    return names;
}

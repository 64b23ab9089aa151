#pragma once
// The named numeric properties of one object of a section map, in either form a map may hold:
// an object keyed by name ({"Speed": 2}) or the array the map editor writes
// ([{"name": "Speed", "type": "float", "value": 2}]). An array entry is typed "int" or "float",
// or untyped: the editor writes "qlonglong" for a whole number it knows no type for and "float"
// for any other number, and reads an entry without "type" as untyped.
// Every property must be a number (an int a whole one); anything else is a problem, named by
// property. Read once at set-up. Trap: the values are views into the map's document and must not
// outlive it.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/json/JsonValue.h"

class MapProperties {
public:
    // `properties` is the object's "properties" value; missing reads as no properties.
    explicit MapProperties(const kx::JsonValue& properties);

    // The value of property `name`; the empty value (reading as 0) when there is none.
    kx::JsonValue operator[](std::string_view name) const;
    // Property names in the order the map holds them.
    std::vector<std::string_view> Names() const;
    // What is wrong, one line per property or entry ("property 'Speed' is ..."); empty when sound.
    const std::vector<std::string>& problems() const { return problems_; }

private:
    void Add(std::string_view name, const kx::JsonValue& value, std::string_view type);

    std::vector<std::pair<std::string, kx::JsonValue>> values_;  // name, value
    std::vector<std::string> problems_;
};

#pragma once
// A read-only view of one value in a JsonDocument. Reading never fails: a missing key, an index past
// the end, or a value of another kind reads as empty (0, false, "", no elements), so content code can
// read optional fields without checks. Use the Is... queries where a missing value must be told apart.
// Trap: a view points into its document and must not outlive it.
#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace kx {

class JsonValue {
public:
    JsonValue() = default;  // the empty value

    bool exists() const { return node_ != nullptr; }
    bool IsNull() const;
    bool IsObject() const;
    bool IsArray() const;
    bool IsNumber() const;
    // A number written without a fraction or exponent.
    bool IsInteger() const;
    bool IsString() const;
    bool IsBool() const;

    // The member `key` of an object; empty for other kinds or a missing key.
    JsonValue operator[](std::string_view key) const;
    // Element `index` of an array; empty for other kinds or past the end.
    JsonValue operator[](std::size_t index) const;
    bool Has(std::string_view key) const { return (*this)[key].exists(); }
    // Elements of an array or members of an object; 0 for anything else.
    std::size_t size() const;
    // Member names of an object, in sorted order; none for anything else.
    std::vector<std::string> Keys() const;

    // Numbers are truncated toward zero and clamped to int's range; non-numbers read as 0.
    int AsInt() const;
    // Numbers clamped to float's finite range; non-numbers read as 0.
    float AsFloat() const;
    double AsDouble() const;
    // Only true reads as true.
    bool AsBool() const;
    // "" unless a string. The view lives as long as the document.
    std::string_view AsString() const;
    // "object", "array", "string", "number", "boolean", "null", or "nothing" for the empty value.
    const char* KindName() const;

private:
    friend class JsonDocument;
    explicit JsonValue(const nlohmann::json* node) : node_(node) {}
    const nlohmann::json* node_ = nullptr;
};

}  // namespace kx

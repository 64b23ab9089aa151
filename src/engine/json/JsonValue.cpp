/*
 * Reads values out of an nlohmann::json tree through a bare node pointer, without copying the
 * tree. A null pointer stands for the empty value, and each reader checks the pointer and the kind
 * before touching the node, so chained lookups through missing members end in a default instead of
 * an exception. The number readers also clamp or replace values the target type cannot hold.
 */
#include "engine/json/JsonValue.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>

namespace kx {

bool JsonValue::IsNull() const { return node_ && node_->is_null(); }
bool JsonValue::IsObject() const { return node_ && node_->is_object(); }
bool JsonValue::IsArray() const { return node_ && node_->is_array(); }
bool JsonValue::IsNumber() const { return node_ && node_->is_number(); }
// True for signed and unsigned storage alike, as the library counts both as integers.
bool JsonValue::IsInteger() const { return node_ && node_->is_number_integer(); }
bool JsonValue::IsString() const { return node_ && node_->is_string(); }
bool JsonValue::IsBool() const { return node_ && node_->is_boolean(); }

JsonValue JsonValue::operator[](std::string_view key) const {
    if (!IsObject()) return {};
    // find() does not insert a missing key, and the returned view points at the node inside the
    // document.
    const auto it = node_->find(key);
    return it == node_->end() ? JsonValue() : JsonValue(&*it);
}

JsonValue JsonValue::operator[](std::size_t index) const {
    // The bounds check has to come first: the library's const operator[] does not check the index.
    if (!IsArray() || index >= node_->size()) return {};
    return JsonValue(&(*node_)[index]);
}

std::size_t JsonValue::size() const { return IsArray() || IsObject() ? node_->size() : 0; }

std::vector<std::string> JsonValue::Keys() const {
    std::vector<std::string> keys;
    if (!IsObject()) return keys;
    keys.reserve(node_->size());
    for (const auto& [key, value] : node_->items()) keys.push_back(key);
    return keys;
}

// Integers beyond 2^53 may be rounded: 9007199254740993 reads as 9007199254740992.
double JsonValue::AsDouble() const {
    if (!node_) return 0.0;
    switch (node_->type()) {
        case nlohmann::json::value_t::number_integer:
            return static_cast<double>(node_->get<std::int64_t>());
        case nlohmann::json::value_t::number_unsigned:
            return static_cast<double>(node_->get<std::uint64_t>());
        case nlohmann::json::value_t::number_float:
            return node_->get<double>();
        default:
            return 0.0;
    }
}

// Handles each storage type apart so that clamping happens before narrowing: 3000000000 gives
// INT_MAX and -2.7 gives -2.
int JsonValue::AsInt() const {
    if (!node_) return 0;
    switch (node_->type()) {
        case nlohmann::json::value_t::number_integer: {
            const std::int64_t v = node_->get<std::int64_t>();
            return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
        }
        case nlohmann::json::value_t::number_unsigned: {
            const std::uint64_t v = node_->get<std::uint64_t>();
            // Compared as unsigned, so values above the int64 range clamp too instead of turning
            // negative.
            return v > static_cast<std::uint64_t>(INT_MAX) ? INT_MAX : static_cast<int>(v);
        }
        case nlohmann::json::value_t::number_float: {
            // Converting an out-of-range double to int is undefined, so clamp before truncating.
            const double v = std::trunc(node_->get<double>());
            // NaN fails both comparisons below and would reach the cast; infinities are caught by
            // the clamps.
            if (std::isnan(v)) return 0;
            return v >= static_cast<double>(INT_MAX)   ? INT_MAX
                   : v <= static_cast<double>(INT_MIN) ? INT_MIN
                                                       : static_cast<int>(v);
        }
        default:
            return 0;
    }
}

float JsonValue::AsFloat() const {
    const double v = AsDouble();
    if (std::isnan(v)) return 0.0f;
    // Converting a finite double beyond float's range is undefined; clamp it.
    if (v > static_cast<double>(FLT_MAX)) return FLT_MAX;
    // So -1e300 reads as -FLT_MAX.
    if (v < -static_cast<double>(FLT_MAX)) return -FLT_MAX;
    return static_cast<float>(v);
}

bool JsonValue::AsBool() const { return IsBool() && node_->get<bool>(); }

std::string_view JsonValue::AsString() const {
    if (!IsString()) return {};
    // Refers to the stored string itself, so no temporary is left dangling.
    return node_->get_ref<const std::string&>();
}

const char* JsonValue::KindName() const {
    if (!node_) return "nothing";
    switch (node_->type()) {
        case nlohmann::json::value_t::object:
            return "object";
        case nlohmann::json::value_t::array:
            return "array";
        case nlohmann::json::value_t::string:
            return "string";
        case nlohmann::json::value_t::boolean:
            return "boolean";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float:
            return "number";
        case nlohmann::json::value_t::null:
            return "null";
        default:
            return "other";
    }
}

}  // namespace kx

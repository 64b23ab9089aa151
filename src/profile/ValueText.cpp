/*
 * Converts values to and from text without using the locale for numbers, so a decimal point stays
 * a point on every system. The list functions build on the single-value ones: ToIntList runs Split
 * and then ToInt on each part.
 */
#include "profile/ValueText.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "engine/core/TextCase.h"

namespace ValueText {
namespace {

// The casts matter: isspace is undefined for a negative char.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

}  // namespace

std::string FromInt(int value) { return std::to_string(value); }

std::optional<int> ToInt(std::string_view text) {
    text = Trim(text);
    // from_chars does not accept a leading plus, so it is taken off first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be used up: "12x" fails although 12 was read, and a number too large for
    // int fails through ec.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return v;
}

std::string FromFloat(float value) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

std::optional<float> ToFloat(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    float v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars also reads "inf" and "nan"; the isfinite test turns them away.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::string FromBool(bool value) { return value ? "True" : "False"; }

std::optional<bool> ToBool(std::string_view text) {
    text = Trim(text);
    if (kx::EqualsIgnoreCase(text, "true")) return true;
    if (kx::EqualsIgnoreCase(text, "false")) return false;
    return std::nullopt;
}

// A trailing separator yields a last empty part: for "a;" the second search starts at the end of
// the text and adds "".
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(separator, start);
        parts.emplace_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

// Undoes Split as long as no part contains the separator itself.
std::string Join(const std::vector<std::string>& parts, char separator) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out += separator;
        out += parts[i];
    }
    return out;
}

// One bad part rejects the whole list. Empty text is rejected too, since Split returns one empty
// part for it; "1; 2" gives 1 and 2.
std::optional<std::vector<int>> ToIntList(std::string_view text, char separator) {
    std::vector<int> values;
    for (const std::string& part : Split(text, separator)) {
        const auto v = ToInt(part);
        if (!v) return std::nullopt;
        values.push_back(*v);
    }
    return values;
}

std::string FromIntList(const std::vector<int>& values, char separator) {
    std::string out;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) out += separator;
        out += std::to_string(values[i]);
    }
    return out;
}

}  // namespace ValueText

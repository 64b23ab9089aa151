#pragma once
// ASCII case-insensitive comparison for keywords in content and settings ("OutBack", "True", "<B>").
// Bytes outside A-Z compare as they are, so UTF-8 text is never folded half-way.
#include <cstddef>
#include <string_view>

namespace kx {

constexpr char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

constexpr bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

}  // namespace kx

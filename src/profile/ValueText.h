#pragma once
// The text forms of stored values: whole numbers, decimals with a point, "True"/"False", and lists
// joined by a separator. Parsers return empty on any fault instead of throwing.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ValueText {

std::string FromInt(int value);
std::optional<int> ToInt(std::string_view text);  // surrounding white space allowed
std::string FromFloat(float value);               // shortest text that reads back the same
std::optional<float> ToFloat(std::string_view text);
std::string FromBool(bool value);                   // "True" or "False"
std::optional<bool> ToBool(std::string_view text);  // either, in any letter case

// Every separator splits, so "a;;b" is three parts and "" is one empty part.
std::vector<std::string> Split(std::string_view text, char separator);
std::string Join(const std::vector<std::string>& parts, char separator);
std::optional<std::vector<int>> ToIntList(std::string_view text, char separator);
std::string FromIntList(const std::vector<int>& values, char separator);

}  // namespace ValueText

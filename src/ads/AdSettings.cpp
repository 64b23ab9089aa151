#include "ads/AdSettings.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "engine/core/Logger.h"

namespace CV {
namespace {

constexpr std::size_t kSdkKeyLength = 86;
constexpr std::size_t kRewardAdIdLength = 16;

bool IsKeyChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}
bool IsLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

std::optional<AdSettings> Fail(std::string message, std::string* error) {
    kx::Logger::Error(message);
    if (error) *error = std::move(message);
    return std::nullopt;
}

// "line L, column C" of a byte offset, both from 1; nlohmann counts the offset one past the
// character that stopped it.
std::string Position(std::string_view text, std::size_t byte) {
    const std::size_t end = std::min(byte > 0 ? byte - 1 : 0, text.size());
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The parser's own reason without its "[json.exception...] parse error at ...: " preamble.
std::string Reason(const nlohmann::json::parse_error& e) {
    const std::string what = e.what();
    const std::size_t colon = what.find(": ");
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

}  // namespace

std::string AdSettings::Problem() const {
    if (sdkKey.size() != kSdkKeyLength || !std::all_of(sdkKey.begin(), sdkKey.end(), IsKeyChar))
        return "\"sdkKey\" must be 86 characters of letters, digits, '-' and '_' (found " +
               std::to_string(sdkKey.size()) + " characters)";
    if (rewardAdId.size() != kRewardAdIdLength || !std::all_of(rewardAdId.begin(), rewardAdId.end(), IsLowerHex))
        return "\"rewardAdId\" must be 16 lower-case hexadecimal digits (found \"" + rewardAdId + "\")";
    return {};
}

std::optional<AdSettings> AdSettings::Load(const std::filesystem::path& file, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return Fail("AdSettings: cannot open '" + file.string() + "'", error);
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return Fail("AdSettings: cannot read '" + file.string() + "'", error);
    return Parse(text.str(), file.string(), error);
}

std::optional<AdSettings> AdSettings::Parse(std::string_view json, std::string_view sourceName, std::string* error) {
    const std::string source(sourceName);
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(json.begin(), json.end());
    } catch (const nlohmann::json::parse_error& e) {
        return Fail("AdSettings: '" + source + "' is not valid JSON at " + Position(json, e.byte) + ": " + Reason(e),
                    error);
    } catch (const nlohmann::json::exception& e) {
        return Fail("AdSettings: '" + source + "' is not valid JSON: " + e.what(), error);
    }
    if (!root.is_object())
        return Fail("AdSettings: '" + source + "' must hold one JSON object, found " + root.type_name(), error);

    AdSettings settings;
    for (auto& [key, value] : root.items()) {
        std::string* field = key == "sdkKey" ? &settings.sdkKey : key == "rewardAdId" ? &settings.rewardAdId : nullptr;
        if (!field) {
            kx::Logger::Warning("AdSettings: '" + source + "': unknown key \"" + key + "\" ignored");
            continue;
        }
        if (!value.is_string())
            return Fail("AdSettings: '" + source + "': \"" + key + "\" must be a string, found " + value.type_name(),
                        error);
        *field = value.get<std::string>();
    }
    for (const char* key : {"sdkKey", "rewardAdId"})
        if (!root.contains(key)) return Fail("AdSettings: '" + source + "': \"" + key + "\" is missing", error);
    if (std::string problem = settings.Problem(); !problem.empty())
        return Fail("AdSettings: '" + source + "': " + problem, error);
    return settings;
}

}  // namespace CV

/*
 * Turns the text of a small JSON file into a checked pair of ad identifiers, or into one error
 * message. Load reads the whole file and hands the text to Parse, which checks the syntax, the
 * kind of the root, the type of each known key, the presence of both keys and, last, their format
 * through Problem. The first failure ends the work: Fail logs it, hands the message out and yields
 * the empty optional that is passed up to the caller.
 */
#include "ads/AdSettings.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/Logger.h"
#include "engine/json/JsonDocument.h"
#include "engine/json/JsonError.h"

namespace CV {
namespace {

constexpr std::size_t kSdkKeyLength = 86;
constexpr std::size_t kRewardAdIdLength = 16;

bool IsKeyChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}
bool IsLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

// The log entry comes first because the message is moved away afterwards. With a null `error` the
// reason still reaches the log.
std::optional<AdSettings> Fail(std::string message, std::string* error) {
    kx::Logger::Error(message);
    if (error) *error = std::move(message);
    return std::nullopt;
}

}  // namespace

std::string AdSettings::Problem() const {
    // The message gives the length, not the key. A key of the right length with one bad character
    // therefore reports "found 86 characters": look for the character then, not the count.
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
    // Declared outside the try block so that the document stays alive while `root` and its values
    // are read below.
    std::optional<kx::JsonDocument> doc;
    try {
        doc.emplace(kx::JsonDocument::Parse(json, source));
    } catch (const kx::JsonError& e) {
        return Fail("AdSettings: '" + source + "' is not valid JSON at line " + std::to_string(e.line()) + ", column " +
                        std::to_string(e.column()) + ": " + e.detail(),
                    error);
    }
    const kx::JsonValue root = doc->root();
    if (!root.IsObject())
        return Fail("AdSettings: '" + source + "' must hold one JSON object, found " + root.KindName(), error);

    AdSettings settings;
    for (const std::string& key : root.Keys()) {
        // Points into the local `settings`, so a failure halfway through the keys leaves the
        // caller with no half-filled result.
        std::string* field = key == "sdkKey" ? &settings.sdkKey : key == "rewardAdId" ? &settings.rewardAdId : nullptr;
        if (!field) {
            kx::Logger::Warning("AdSettings: '" + source + "': unknown key \"" + key + "\" ignored");
            continue;
        }
        const kx::JsonValue value = root[key];
        if (!value.IsString())
            return Fail("AdSettings: '" + source + "': \"" + key + "\" must be a string, found " + value.KindName(),
                        error);
        *field = std::string(value.AsString());
    }
    // Without this check a missing "sdkKey" would reach Problem as an empty string and be reported
    // as malformed with 0 characters, hiding the real cause.
    for (const char* key : {"sdkKey", "rewardAdId"})
        if (!root.Has(key)) return Fail("AdSettings: '" + source + "': \"" + key + "\" is missing", error);
    if (std::string problem = settings.Problem(); !problem.empty())
        return Fail("AdSettings: '" + source + "': " + problem, error);
    return settings;
}

}  // namespace CV

#pragma once
// The app's identifiers at the ad network, read from assets/config/ads.json:
//   { "sdkKey": "<86 characters>", "rewardAdId": "<16 hex digits>" }
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace CV {

struct AdSettings {
    // The app's key for the mediation SDK: 86 characters of letters, digits, '-' and '_'.
    std::string sdkKey;
    // The rewarded-video ad unit: 16 lower-case hexadecimal digits.
    std::string rewardAdId;

    // Empty when both values are well formed, else what is wrong (naming the key).
    std::string Problem() const;

    // Null, with the reason in `error` and logged, for a file that is missing, unreadable, not
    // JSON (the reason gives the line and column), not an object, or whose values are missing or
    // malformed. Every reason names the file. Unknown keys are reported as a warning and ignored.
    static std::optional<AdSettings> Load(const std::filesystem::path& file, std::string* error = nullptr);
    // The same for text; `sourceName` stands in for the file name.
    static std::optional<AdSettings> Parse(std::string_view json, std::string_view sourceName,
                                           std::string* error = nullptr);
};

}  // namespace CV

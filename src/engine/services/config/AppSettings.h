#pragma once
// The settings the app is configured with (cipher key and vector, store secret, server lists,
// page addresses, service identifiers): assets/config/app.json, where a key of the same name in
// <config dir>/app.json wins. Read once at start-up; a missing or broken override file is reported
// and the shipped values stand.
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/services/config/RemoteConfig.h"

namespace kx {

class AppSettings {
public:
    AppSettings() = default;
    AppSettings(const std::filesystem::path& shipped, const std::filesystem::path& override);

    // Loads from Paths::assetsDir() and Paths::configDir() on first use.
    static const AppSettings& Get();
    // Replaces the process-wide settings (start-up with command-line paths, tests).
    static void Set(AppSettings settings);
    static AppSettings FromStrings(std::string_view shippedJson, std::string_view overrideJson = "{}");

    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    int GetInt(std::string_view key, int fallback) const;
    bool GetBool(std::string_view key, bool fallback) const;

private:
    RemoteConfig shipped_;
    RemoteConfig override_;
};

}  // namespace kx

/*
 * Answers each settings lookup from two RemoteConfig layers, the override first, then the shipped
 * file, then the caller's fallback. One process-wide instance is built from the Paths directories
 * at the first Get, unless Set has installed one before.
 */
#include "engine/services/config/AppSettings.h"

#include <memory>

#include "engine/core/Logger.h"
#include "engine/services/config/Paths.h"

namespace kx {
namespace {

std::unique_ptr<AppSettings>& Current() {
    static std::unique_ptr<AppSettings> s;
    return s;
}

}  // namespace

AppSettings::AppSettings(const std::filesystem::path& shipped, const std::filesystem::path& override)
    : shipped_(shipped), override_(override) {
    std::error_code ec;
    // Only the shipped file is checked, since RemoteConfig treats a missing file as normal and the
    // override is optional.
    if (!std::filesystem::exists(shipped, ec)) Logger::Error("App settings file is missing: " + shipped.string());
}

const AppSettings& AppSettings::Get() {
    if (!Current())
        Current() =
            std::make_unique<AppSettings>(Paths::assetsDir() / "config" / "app.json", Paths::configDir() / "app.json");
    return *Current();
}

// The previous object is destroyed here, so a reference obtained from Get must not be kept across
// this call.
void AppSettings::Set(AppSettings settings) { Current() = std::make_unique<AppSettings>(std::move(settings)); }

AppSettings AppSettings::FromStrings(std::string_view shippedJson, std::string_view overrideJson) {
    AppSettings s;
    s.shipped_ = RemoteConfig::FromString(shippedJson, "app settings");
    s.override_ = RemoteConfig::FromString(overrideJson, "app settings override");
    return s;
}

std::string AppSettings::GetString(std::string_view key, std::string_view fallback) const {
    if (auto v = override_.GetString(key)) return *v;
    if (auto v = shipped_.GetString(key)) return *v;
    return std::string(fallback);
}

// An override of the wrong type counts as absent: with "5" as a string there and 7 shipped, the
// result is 7.
int AppSettings::GetInt(std::string_view key, int fallback) const {
    if (auto v = override_.GetInt(key)) return *v;
    if (auto v = shipped_.GetInt(key)) return *v;
    return fallback;
}

bool AppSettings::GetBool(std::string_view key, bool fallback) const {
    if (auto v = override_.GetBool(key)) return *v;
    if (auto v = shipped_.GetBool(key)) return *v;
    return fallback;
}

}  // namespace kx

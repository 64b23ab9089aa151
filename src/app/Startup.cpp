/*
 * Brings up the app settings, the desktop ad network and the remote tuning, in that order.
 */
#include "app/Startup.h"

#include "ads/AdsStartup.h"
#include "engine/core/Logger.h"
#include "engine/services/config/AppSettings.h"
#include "engine/services/config/Paths.h"
#include "engine/services/config/RemoteConfig.h"
#include "profile/RSettings.h"

namespace kestrix {

void StartServices(const std::filesystem::path& remoteConfig) {
    kx::AppSettings::Get();
    CV::InstallDesktopAdNetwork();
    // Static because RSettings keeps using this address after the function has returned.
    static kx::RemoteConfig remote;
    std::error_code ec;
    const std::filesystem::path file = remoteConfig.empty() ? kx::Paths::configDir() / "remote.json" : remoteConfig;
    // Only a path the caller named is reported as missing; the default file may be absent
    // silently.
    if (!remoteConfig.empty() && !std::filesystem::exists(file, ec))
        kx::Logger::Error("Remote settings file not found: " + file.string() + "; playing on the built-in defaults");
    remote = kx::RemoteConfig(file);
    RSettings::SetService(&remote);
}

}  // namespace kestrix

#pragma once
// Start-up of rewarded videos on the desktop: the network the game ships with, wired into the
// rewarded-video service.
#include <filesystem>

class AdNetworkDesktop;
namespace kx {
class AppSettings;
}  // namespace kx

namespace CV {

// Creates the desktop ad network with the "ads.desktop.*" app settings (it lives until the
// process ends), opens the protected store at <dataDir>/protected.db under the app setting
// "protected.secret", reads the app's ad identifiers from `adSettingsFile`, and configures
// AdsManager::Instance() with all three; the manager starts the network in its first frame.
// Call at start-up, before the first frame. A second call keeps the network, applies the new
// network settings and configures the manager again (a manager already started ignores that).
// False, with the reason logged, when the ad identifiers cannot be read: no videos then. A store
// that cannot be opened only loses the consent flag (the store logs why).
bool InstallDesktopAdNetwork(const kx::AppSettings& app, const std::filesystem::path& dataDir,
                             const std::filesystem::path& adSettingsFile);
// With AppSettings::Get(), Paths::dataDir() and <assets>/config/ads.json.
bool InstallDesktopAdNetwork();

// The installed network, or null before the first call.
AdNetworkDesktop* DesktopAdNetwork();

}  // namespace CV

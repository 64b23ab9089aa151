/*
 * Wires the desktop's rewarded videos together at start-up: it creates or updates the network,
 * loads the identifiers, opens a store and passes them all to the manager. Unreadable identifiers
 * or a missing manager end the work with false, by which time the network already exists and can
 * be queried. Network and stores are kept for the life of the process because the manager holds
 * plain pointers to them.
 */
#include "ads/AdsStartup.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdNetworkDesktop.h"
#include "ads/AdSettings.h"
#include "ads/AdsManager.h"
#include "engine/core/Logger.h"
#include "engine/services/config/AppSettings.h"
#include "engine/services/config/Paths.h"
#include "engine/store/ProtectedStore.h"

namespace CV {
namespace {

// Never freed: the manager and the engine loop keep pointers to them until the process ends.
AdNetworkDesktop* network = nullptr;
// Allocated and never deleted, so no static destructor closes a store during exit. When the vector
// grows it moves the unique_ptrs, not the stores, so pointers already handed out stay valid.
std::vector<std::unique_ptr<kx::ProtectedStore>>& Stores() {
    static auto* stores = new std::vector<std::unique_ptr<kx::ProtectedStore>>();
    return *stores;
}

}  // namespace

bool InstallDesktopAdNetwork(const kx::AppSettings& app, const std::filesystem::path& dataDir,
                             const std::filesystem::path& adSettingsFile) {
    const AdNetworkDesktop::Settings networkSettings = AdNetworkDesktop::Settings::FromApp(app);
    if (network == nullptr)
        network = new AdNetworkDesktop(networkSettings);
    else
        network->SetSettings(networkSettings);

    std::string error;
    std::optional<AdSettings> ids = AdSettings::Load(adSettingsFile, &error);
    if (!ids) {
        kx::Logger::Error("[ADS] rewarded videos are off: " + error);
        return false;
    }
    // A store handed to an earlier manager stays open: that manager may still hold it.
    std::unique_ptr<kx::ProtectedStore> store =
        kx::ProtectedStore::Open(dataDir / "protected.db", app.GetString("protected.secret"));
    // Taken before the move empties `store`. It is null when opening failed, which Configure
    // accepts.
    kx::ProtectedStore* storePointer = store.get();
    if (store) Stores().push_back(std::move(store));

    AdsManager* manager = AdsManager::Instance();
    if (manager == nullptr) {
        kx::Logger::Error("[ADS] the rewarded-video service is gone (the app is quitting)");
        return false;
    }
    manager->Configure(std::move(*ids), network, storePointer);
    return true;
}

bool InstallDesktopAdNetwork() {
    return InstallDesktopAdNetwork(kx::AppSettings::Get(), kx::Paths::dataDir(),
                                   kx::Paths::assetsDir() / "config" / "ads.json");
}

AdNetworkDesktop* DesktopAdNetwork() { return network; }

}  // namespace CV

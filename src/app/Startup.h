#pragma once
#include <filesystem>

namespace kestrix {

// Brings up what every scene relies on: the app settings and the remote tuning (read from
// `remoteConfig`, else <config dir>/remote.json when it exists; built-in defaults otherwise).
void StartServices(const std::filesystem::path& remoteConfig);

}  // namespace kestrix

#pragma once
// Where the game finds its content and keeps the player's files.
#include <filesystem>

namespace kx {

class Paths {
public:
    // Content shipped with the game: --assets DIR, else $KESTRIX_ASSETS, else the source tree's assets/.
    static std::filesystem::path assetsDir();
    // The player's progress: --data-dir DIR, else $XDG_DATA_HOME/kestrix, else ~/.local/share/kestrix.
    // Created on first use by whoever writes there.
    static std::filesystem::path dataDir();
    // Settings the player or packager may override: $XDG_CONFIG_HOME/kestrix, else ~/.config/kestrix.
    static std::filesystem::path configDir();

    // Command-line overrides; an empty path restores the default.
    static void SetAssetsDir(std::filesystem::path dir);
    static void SetDataDir(std::filesystem::path dir);
    static void SetConfigDir(std::filesystem::path dir);
};

}  // namespace kx

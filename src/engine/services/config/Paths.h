#pragma once
// Where the game finds its content and keeps the player's files.
#include <filesystem>

namespace kx {

class Paths {
public:
    // Content shipped with the game, the first of: --assets DIR; $KESTRIX_ASSETS; <exe>/../share/kestrix
    // when it holds config/ (an installed game, wherever its prefix); the source tree's assets/ (a
    // developer build, whose binary has no share/ beside it).
    static std::filesystem::path assetsDir();
    // <dir of exe>/../share/kestrix, normalised, when it holds config/; else empty.
    static std::filesystem::path InstalledAssetsDir(const std::filesystem::path& exe);
    // This process's binary (/proc/self/exe); empty where that cannot be read.
    static std::filesystem::path ExecutablePath();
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

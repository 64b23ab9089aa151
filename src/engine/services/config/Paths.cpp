/*
 * Works out the asset, data and config directories on each call, taking a path set through the
 * setters before the environment and the built-in defaults. The setters share one static Overrides
 * object with the getters and take no lock, so set the paths before other threads ask for them.
 */
#include "engine/services/config/Paths.h"

#include <cstdlib>
#include <system_error>

namespace kx {
namespace {

struct Overrides {
    std::filesystem::path assets, data, config;
};

Overrides& O() {
    static Overrides o;
    return o;
}

std::filesystem::path FromEnv(const char* var, const char* homeFallback) {
    // A variable that is set but empty counts as unset; otherwise the result would be a path
    // relative to the working directory.
    if (const char* v = std::getenv(var); v && *v) return std::filesystem::path(v) / "kestrix";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / homeFallback / "kestrix";
}

}  // namespace

std::filesystem::path Paths::assetsDir() {
    if (!O().assets.empty()) return O().assets;
    if (const char* v = std::getenv("KESTRIX_ASSETS"); v && *v) return v;
    // Looked up once: the binary does not move while it runs.
    static const std::filesystem::path installed = InstalledAssetsDir(ExecutablePath());
    if (!installed.empty()) return installed;
    return std::filesystem::path(KESTRIX_SOURCE_DIR) / "assets";
}

std::filesystem::path Paths::InstalledAssetsDir(const std::filesystem::path& exe) {
    if (exe.empty()) return {};
    // For /opt/game/bin/app this gives /opt/game/share/kestrix; the ".." is resolved in the text
    // alone, without touching the disk.
    const std::filesystem::path dir = (exe.parent_path() / ".." / "share" / "kestrix").lexically_normal();
    std::error_code ec;
    // The error_code overload turns a failed lookup into "not installed" instead of an exception.
    return std::filesystem::is_directory(dir / "config", ec) ? dir : std::filesystem::path{};
}

std::filesystem::path Paths::ExecutablePath() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path{} : exe;
}

std::filesystem::path Paths::dataDir() {
    return O().data.empty() ? FromEnv("XDG_DATA_HOME", ".local/share") : O().data;
}

std::filesystem::path Paths::configDir() {
    return O().config.empty() ? FromEnv("XDG_CONFIG_HOME", ".config") : O().config;
}

void Paths::SetAssetsDir(std::filesystem::path dir) { O().assets = std::move(dir); }
void Paths::SetDataDir(std::filesystem::path dir) { O().data = std::move(dir); }
void Paths::SetConfigDir(std::filesystem::path dir) { O().config = std::move(dir); }

}  // namespace kx

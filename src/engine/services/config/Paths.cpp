#include "engine/services/config/Paths.h"

#include <cstdlib>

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
    if (const char* v = std::getenv(var); v && *v) return std::filesystem::path(v) / "kestrix";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / homeFallback / "kestrix";
}

}  // namespace

std::filesystem::path Paths::assetsDir() {
    if (!O().assets.empty()) return O().assets;
    if (const char* v = std::getenv("KESTRIX_ASSETS"); v && *v) return v;
    return std::filesystem::path(KESTRIX_SOURCE_DIR) / "assets";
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

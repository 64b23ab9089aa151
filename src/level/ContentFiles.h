#pragma once
// Where the course content lives under the assets folder, and reading it safely: a file is
// checked for size before it is read, and resource names are kept from leaving their folder.
//   <assets>/config/sections.json   Sections
//   <assets>/config/maps.json       Maps
//   <assets>/sections/<name>.json   section maps
//   <assets>/levels/<name>.json     whole-level maps (Maps::Lvls)
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "level/TextAsset.h"

class ContentFiles {
public:
    static constexpr std::uintmax_t kMaxTextBytes = std::uintmax_t{1} << 20;

    // The whole file. Throws ContentError naming the file when it is missing, unreadable or over maxBytes.
    static std::string ReadText(const std::filesystem::path& file, std::uintmax_t maxBytes = kMaxTextBytes);

    // Resource names are letters, digits, '_' and '-'; anything else is refused with ContentError.
    static TextAsset LoadSection(const std::filesystem::path& assetsDir, std::string_view name);
    static TextAsset LoadLevel(const std::filesystem::path& assetsDir, std::string_view name);

    static std::filesystem::path SectionsFile(const std::filesystem::path& assetsDir);
    static std::filesystem::path MapsFile(const std::filesystem::path& assetsDir);
    static std::filesystem::path SectionsDir(const std::filesystem::path& assetsDir);
    static std::filesystem::path LevelsDir(const std::filesystem::path& assetsDir);

    static bool IsResourceName(std::string_view name);
    // Where the game reads its content when no --assets is given (kx::Paths::assetsDir).
    static std::filesystem::path DefaultAssetsDir();
};

#pragma once
// The object templates of the course (assets/config/maps.json), by name: the course streamer fills
// its pools from them. A template field holds the name under which the template is registered.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "level/ObjectIndex.h"
#include "level/TextAsset.h"

namespace kx {
class JsonValue;
}

struct Maps {
    using ResourceLoader = std::function<TextAsset(std::string_view name)>;

    std::vector<TextAsset> Lvls;  // whole-level maps; the running game does not read them
    std::string exit;             // level-finish marker (a sprite object)
    std::string coin, bullet, star;
    std::string mover_2, mover_3, mover_4;
    std::string rotator_2, rotator_3, rotator_4, rotator_5, rotator_6;  // 5 and 6: no section map produces them
    std::string rotator2_2, rotator2_3, rotator2_4, rotator2_5, rotator2_6;
    std::string jumper, fliper, balk;
    int DebugLvl = 0;  // no rule reads it

    // The template name for a placement kind; empty for a kind outside 1..15.
    std::string_view TemplateFor(ObjectIndex kind) const;

    // Missing keys read as empty. Whole-level maps are loaded through `load`.
    static Maps FromJson(const kx::JsonValue& root, const ResourceLoader& load);
    // assets/config/maps.json and the whole-level maps it lists from assets/levels/.
    static Maps Load(const std::filesystem::path& assetsDir);
};

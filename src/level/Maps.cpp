/*
 * Fills a Maps record from JSON and answers which template name belongs to a placement kind. Load
 * reads and parses the file, then passes FromJson a loader for the whole-level maps, which keeps
 * FromJson itself free of file paths. Strings are copied into the record, because the parsed
 * document lives only until Load returns.
 */
#include "level/Maps.h"

#include <utility>

#include "engine/json/JsonDocument.h"
#include "engine/json/JsonError.h"
#include "level/ContentError.h"
#include "level/ContentFiles.h"

// The view points into this record's own string, so it holds only while the record lives and the
// field is unchanged. exit and the _5 and _6 rotators have no ObjectIndex and cannot be reached
// here.
std::string_view Maps::TemplateFor(ObjectIndex kind) const {
    switch (kind) {
        case ObjectIndex::coin:
            return coin;
        case ObjectIndex::bullet:
            return bullet;
        case ObjectIndex::star:
            return star;
        case ObjectIndex::mover_2:
            return mover_2;
        case ObjectIndex::mover_3:
            return mover_3;
        case ObjectIndex::mover_4:
            return mover_4;
        case ObjectIndex::rotator_2:
            return rotator_2;
        case ObjectIndex::rotator_3:
            return rotator_3;
        case ObjectIndex::rotator_4:
            return rotator_4;
        case ObjectIndex::rotator2_2:
            return rotator2_2;
        case ObjectIndex::rotator2_3:
            return rotator2_3;
        case ObjectIndex::rotator2_4:
            return rotator2_4;
        case ObjectIndex::jumper:
            return jumper;
        case ObjectIndex::fliper:
            return fliper;
        case ObjectIndex::balk:
            return balk;
    }
    // Reached only by a number cast to ObjectIndex that matches no enumerator, such as 0 or 16.
    return {};
}

Maps Maps::FromJson(const kx::JsonValue& root, const ResourceLoader& load) {
    Maps m;
    const kx::JsonValue levels = root["Lvls"];
    for (std::size_t i = 0; i < levels.size(); ++i) m.Lvls.push_back(load(levels[i].AsString()));
    // Pairs each JSON key with the field it fills. A new template field needs a line here, and a
    // case in TemplateFor if it has a placement kind.
    const std::pair<const char*, std::string*> fields[] = {
        {"exit", &m.exit},
        {"coin", &m.coin},
        {"bullet", &m.bullet},
        {"star", &m.star},
        {"mover_2", &m.mover_2},
        {"mover_3", &m.mover_3},
        {"mover_4", &m.mover_4},
        {"rotator_2", &m.rotator_2},
        {"rotator_3", &m.rotator_3},
        {"rotator_4", &m.rotator_4},
        {"rotator_5", &m.rotator_5},
        {"rotator_6", &m.rotator_6},
        {"rotator2_2", &m.rotator2_2},
        {"rotator2_3", &m.rotator2_3},
        {"rotator2_4", &m.rotator2_4},
        {"rotator2_5", &m.rotator2_5},
        {"rotator2_6", &m.rotator2_6},
        {"jumper", &m.jumper},
        {"fliper", &m.fliper},
        {"balk", &m.balk},
    };
    for (const auto& [key, field] : fields) *field = std::string(root[key].AsString());
    m.DebugLvl = root["DebugLvl"].AsInt();
    return m;
}

Maps Maps::Load(const std::filesystem::path& assetsDir) {
    const std::filesystem::path file = ContentFiles::MapsFile(assetsDir);
    const std::string text = ContentFiles::ReadText(file);
    try {
        const kx::JsonDocument doc = kx::JsonDocument::Parse(text, file.string());
        // The lambda captures assetsDir by reference; that holds because FromJson calls the loader
        // only while it runs and does not store it.
        return FromJson(doc.root(), [&](std::string_view name) { return ContentFiles::LoadLevel(assetsDir, name); });
    } catch (const kx::JsonError& e) {
        throw ContentError(file.string(), e.problem());
    }
}

// The section maps as the map editor sees them: every shipped map saved by the real editor
// parses to the same record, the tile set the editor paints with is the one the tiles tool draws
// from the game's own objects, and the project gives each object kind the fields the parse reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/cli/ContentCommands.h"
#include "app/cli/TilesCommand.h"
#include "engine/core/Engine.h"
#include "engine/json/JsonDocument.h"
#include "engine/render/Texture.h"
#include "level/ContentError.h"
#include "level/ContentFiles.h"
#include "level/MapTiles.h"
#include "level/Section.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
const fs::path kSections = fs::path(KESTRIX_ASSETS_DIR) / "sections";

std::string Record(const fs::path& file) {
    return kestrix::SectionToJson(Section(TextAsset{file.stem().string(), ContentFiles::ReadText(file)}));
}

std::vector<fs::path> ShippedMaps() {
    std::vector<fs::path> maps;
    for (const auto& entry : fs::directory_iterator(kSections)) {
        if (entry.path().extension() == ".json") maps.push_back(entry.path());
    }
    std::sort(maps.begin(), maps.end());
    return maps;
}

TEST(MapEditor, EveryShippedMapSavedByTheEditorParsesToTheSameRecord) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    TempDir dir;
    const std::vector<fs::path> maps = ShippedMaps();
    ASSERT_FALSE(maps.empty());
    for (const fs::path& map : maps) {
        SCOPED_TRACE(map.filename().string());
        const fs::path saved = dir / map.filename().string();
        const fs::path log = dir / "tiled.log";
        const std::string command = "'" KESTRIX_TILED "' --export-map json '" + map.string() + "' '" + saved.string() +
                                    "' >'" + log.string() + "' 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << ContentFiles::ReadText(log);
        const std::string text = ContentFiles::ReadText(saved);
        // It went through the editor: its stamp, and its own property form wherever there are objects.
        EXPECT_NE(text.find("\"tiledversion\":"), std::string::npos);
        if (ContentFiles::ReadText(map).find("\"properties\"") != std::string::npos) {
            EXPECT_NE(text.find("\"properties\":["), std::string::npos);
        }
        EXPECT_EQ(Record(saved), Record(map));
    }
}

TEST(MapEditor, TheTilesToolDrawsTheCommittedTileSet) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    kx::Engine::Reset();
    TempDir dir;
    std::ostringstream out, err;
    const int code = kestrix::RunTilesCommand({"tiles", dir.path().string()}, out, err);
    if (code == 1 && !fs::exists(dir / "tiles/01_Coin.png")) GTEST_SKIP() << "no offscreen window: " << err.str();
    ASSERT_EQ(code, 0) << err.str();
    // The committed set is what the tool writes now (rerun `kestrix tiles assets/sections` if not).
    EXPECT_EQ(ContentFiles::ReadText(dir / std::string(kMapTileSet)),
              ContentFiles::ReadText(kSections / std::string(kMapTileSet)));
    for (const MapTile& tile : kMapTiles) {
        const std::string name = (tile.code < 10 ? "0" : "") + std::to_string(tile.code) + "_" + std::string(tile.name);
        SCOPED_TRACE(name);
        const auto drawn = kx::Texture::LoadPng((dir / ("tiles/" + name + ".png")).string());
        ASSERT_NE(drawn, nullptr);
        EXPECT_EQ(drawn->width(), 32);
        EXPECT_EQ(drawn->height(), 32);
        // Something of the object is drawn, on a clear background the editor's grid shows through.
        int opaque = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) opaque += drawn->GetPixel(x, y).a > 0.5f;
        EXPECT_GT(opaque, 20);
        EXPECT_EQ(drawn->GetPixel(0, 0).a, 0.0f);
        EXPECT_TRUE(fs::exists(kSections / "tiles" / (name + ".png")));
    }
    kx::Engine::Reset();
}

TEST(MapEditor, TheProjectGivesEachKindTheFieldsTheParseReads) {
    const fs::path assets = KESTRIX_ASSETS_DIR;
    const kx::JsonDocument project =
        kx::JsonDocument::Parse(ContentFiles::ReadText(assets / "kestrix.tiled-project"), "project");
    EXPECT_EQ(project.root()["folders"][std::size_t{0}].AsString(), "sections");
    const fs::path typesFile = assets / std::string(project.root()["objectTypesFile"].AsString());
    const kx::JsonDocument types = kx::JsonDocument::Parse(ContentFiles::ReadText(typesFile), "object types");
    struct Case {
        const char* kind;
        std::vector<std::pair<std::string, std::string>> fields;  // name, type, in the editor's (sorted) order
    } cases[] = {
        {"Balka1", {{"Angle", "float"}, {"Distance", "int"}, {"Sleep", "float"}, {"Speed", "float"}}},
        {"Rotator2", {{"Distance", "int"}, {"Speed", "float"}}},
        {"Rotator4", {{"Distance", "int"}, {"Speed", "float"}}},
    };
    ASSERT_EQ(types.root().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& k = cases[i];
        SCOPED_TRACE(k.kind);
        const kx::JsonValue type = types.root()[i];
        EXPECT_EQ(type["name"].AsString(), k.kind);
        const kx::JsonValue props = type["properties"];
        ASSERT_EQ(props.size(), k.fields.size());
        for (std::size_t j = 0; j < k.fields.size(); ++j) {
            EXPECT_EQ(props[j]["name"].AsString(), k.fields[j].first);
            EXPECT_EQ(props[j]["type"].AsString(), k.fields[j].second);
            // An unset field is not saved and reads as 0: a default of 0 means the same either way.
            EXPECT_TRUE(props[j]["value"].IsNumber());
            EXPECT_EQ(props[j]["value"].AsDouble(), 0.0);
        }
    }
}

}  // namespace

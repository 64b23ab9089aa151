#pragma once
// One section of the course, parsed once from its tile-map resource when a run is set up; the
// course streamer then places and removes it many times without reading JSON again.
// Units: one tile is one world unit. Local x is centred on the shaft (column c at c - width/2,
// integer division), local y counts up from 1 at the bottom row to the map height at the top row.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "level/Placement.h"
#include "level/PooledObject.h"
#include "level/TextAsset.h"

namespace kx {
class JsonValue;
}

class Section {
public:
    // Maps above this size are refused before parsing.
    static constexpr std::size_t kMaxMapBytes = std::size_t{1} << 20;

    // Parses the whole map. Throws ContentError naming the resource when the name has no integer
    // group part, when the text is over kMaxMapBytes, when it is not JSON (with line and column), or
    // when a rotator's or beam's properties are not numbers (MapProperties; object and property named).
    // A map without a star cell logs "NO STAR IN SECTION" and is still usable.
    explicit Section(const TextAsset& asset);

    int sectionHeight = 3;                     // H, tiles
    int sectionIndex = 0;                      // group number, 1-based position of its group in Sections::AllSections
    std::vector<Placement> sectionObjects;     // tile placements in reading order, then the object layer's
    std::vector<kx::Vector3> bulletPos;        // bullet pick-up spots, z 3
    float posY = 0.0f;                         // written by the course streamer only
    std::vector<PooledObject*> activeObjects;  // pooled objects standing in the section; not owned
    kx::Vector3 starPos{0.0f};                 // (0, 0, 0) when the map has no star
    kx::Vector3 curBulletPos{0.0f};            // streamer's scratch value

    // TurnOff() on every active object in list order, then empties the list (keeping its storage,
    // so placing the section again allocates nothing).
    void DisactivateSection();  // spelled so on purpose; keep it

    int mapWidth() const { return mapWidth_; }
    int mapHeight() const { return mapHeight_; }
    // Star cells seen by the tile pass (the last one sets starPos).
    int starCells() const { return starCells_; }

    // Part `part` (0-based) of a resource name split at '_', read as a whole decimal integer;
    // nullopt when the part is missing or is not an integer that fits an int.
    static std::optional<int> NameNumber(std::string_view name, int part);

private:
    void TilePass(const kx::JsonValue& cells);
    void ObjectPass(const kx::JsonValue& objects, const std::string& resource);

    int mapWidth_ = 0;
    int mapHeight_ = 0;
    float GameScale = 1.0f;  // tile-to-world scale; always 1
    int starCells_ = 0;
};

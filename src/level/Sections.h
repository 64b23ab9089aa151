#pragma once
// The course configuration (assets/config/sections.json): level bands, section groups, wall and
// decoration pieces, camera distance and the streaming distances. Also the rules that pick a level's
// band, check the bands and roll the floors. Units: world units; one floor is one wall piece,
// pieceHeight() = wallScale * 3 high.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Random.h"
#include "level/FrontSettings.h"
#include "level/SectionSettings.h"
#include "level/SectionsSettings.h"
#include "level/TextAsset.h"

namespace kx {
class JsonValue;
}

struct Sections {
    // Loads a named section map resource; throws ContentError when it cannot.
    using ResourceLoader = std::function<TextAsset(std::string_view name)>;

    std::vector<SectionSettings> sectionSettings;  // level bands, ascending
    std::vector<std::string> walls;                // wall piece template names; five copies of each are pooled
    FrontSettings fronts;
    float cameraOffsetZ = 0.0f;  // camera stands at z = -cameraOffsetZ
    int fallGameOver = 0;        // copied into the run controller; no rule reads it
    float wallScale = 0.0f;      // a wall piece is wallScale * 3 high
    int maxHeight = 0;           // look-ahead: a piece is added when the gun rises above the stack top minus this
    int minHeight = 0;           // a piece is dropped when the gun rises above the stack bottom plus this
    int wallOffsetZ = 0;         // z of the wall pieces
    int sectionOffsetZ = 0;      // no rule reads it
    std::vector<SectionsSettings> AllSections;  // section groups; group n is AllSections[n - 1]

    float pieceHeight() const { return wallScale * 3.0f; }

    // Reads the record; missing keys read as 0 or empty. Section maps are loaded through `load`.
    static Sections FromJson(const kx::JsonValue& root, const ResourceLoader& load);
    // assets/config/sections.json and the section maps it lists from assets/sections/.
    // Throws ContentError naming the file at fault.
    static Sections Load(const std::filesystem::path& assetsDir);

    struct BandChoice {
        int level = 0;       // level number used for the course, after replacement
        int bandIndex = -1;  // index in sectionSettings; -1 when no band covers the level
        int floors = 0;      // the band's levelHeight
    };
    // `levelIndex` is the stored 0-based level. Levels past the last band are replaced by 21, 41, 61
    // or 81, drawing one value from `rng` (only then). Logs "<floors> - <band> - <level>".
    BandChoice ChooseBand(int levelIndex, kx::Rng& rng = kx::Random::global()) const;
    // The replacement level for a draw u in [0, 1]: 21, 41, 61, 81 by quarters (81 also for u = 1).
    static int ReplacementLevel(float u);

    // Logs "*** Section count trouble ***" once for each band whose two arrays differ in length and
    // once for each group number beyond AllSections. Returns how many lines it wrote.
    int CheckBands() const;

    // One roll trunc(100 * u), 0..100, per floor; logs "section - " and the rolls, each followed by a comma.
    static std::vector<int> DrawFloorRolls(int floors, kx::Rng& rng = kx::Random::global());
};

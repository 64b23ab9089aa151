/*
 * Turns the course JSON into a Sections value and applies its rules when a level is prepared. Load
 * reads and parses the file, then hands the root to FromJson together with a loader bound to the
 * assets folder, so FromJson opens no file itself. ChooseBand searches the loaded bands in file
 * order and turns to ReplacementLevel for levels past the last one. CheckBands reports mismatches
 * that loading lets through, and DrawFloorRolls needs only a floor count and a random source.
 */
#include "level/Sections.h"

#include <cmath>
#include <string>

#include "engine/core/Logger.h"
#include "engine/json/JsonDocument.h"
#include "engine/json/JsonError.h"
#include "level/ContentError.h"
#include "level/ContentFiles.h"

namespace {

std::vector<int> Ints(const kx::JsonValue& array) {
    std::vector<int> out;
    out.reserve(array.size());
    for (std::size_t i = 0; i < array.size(); ++i) out.push_back(array[i].AsInt());
    return out;
}

// Copies each text into a string of its own, so the result does not depend on the JSON document
// staying alive.
std::vector<std::string> Strings(const kx::JsonValue& array) {
    std::vector<std::string> out;
    out.reserve(array.size());
    for (std::size_t i = 0; i < array.size(); ++i) out.emplace_back(array[i].AsString());
    return out;
}

}  // namespace

Sections Sections::FromJson(const kx::JsonValue& root, const ResourceLoader& load) {
    Sections s;
    const kx::JsonValue bands = root["sectionSettings"];
    for (std::size_t i = 0; i < bands.size(); ++i) {
        const kx::JsonValue b = bands[i];
        SectionSettings band;
        band.name = std::string(b["name"].AsString());
        band.from = b["from"].AsInt();
        band.to = b["to"].AsInt();
        band.bulletRow = b["bulletRow"].AsInt();
        band.levelHeight = b["levelHeight"].AsInt();
        // The two arrays are read independently, so a difference in length survives loading;
        // CheckBands is what reports it.
        band.sectionsArray = Ints(b["sectionsArray"]);
        band.percentsArray = Ints(b["percentsArray"]);
        s.sectionSettings.push_back(std::move(band));
    }
    s.walls = Strings(root["walls"]);
    s.fronts.percent = root["fronts"]["percent"].AsInt();
    s.fronts.frontTemplates = Strings(root["fronts"]["frontTemplates"]);
    s.cameraOffsetZ = root["cameraOffsetZ"].AsFloat();
    s.fallGameOver = root["fallGameOver"].AsInt();
    s.wallScale = root["wallScale"].AsFloat();
    s.maxHeight = root["maxHeight"].AsInt();
    s.minHeight = root["minHeight"].AsInt();
    s.wallOffsetZ = root["wallOffsetZ"].AsInt();
    s.sectionOffsetZ = root["sectionOffsetZ"].AsInt();
    // File order must be kept: sectionsArray refers to groups by their 1-based position in
    // AllSections.
    const kx::JsonValue groups = root["AllSections"];
    for (std::size_t i = 0; i < groups.size(); ++i) {
        SectionsSettings group;
        group.name = std::string(groups[i]["name"].AsString());
        const kx::JsonValue maps = groups[i]["sectionsType"];
        // An exception from the loader leaves FromJson at once, so a caller gets every listed map
        // or no Sections at all.
        for (std::size_t j = 0; j < maps.size(); ++j) group.sectionsType.push_back(load(maps[j].AsString()));
        s.AllSections.push_back(std::move(group));
    }
    return s;
}

Sections Sections::Load(const std::filesystem::path& assetsDir) {
    const std::filesystem::path file = ContentFiles::SectionsFile(assetsDir);
    const std::string text = ContentFiles::ReadText(file);
    try {
        const kx::JsonDocument doc = kx::JsonDocument::Parse(text, file.string());
        // The lambda borrows assetsDir, which is enough because FromJson calls the loader only
        // while it runs and does not keep it.
        return FromJson(doc.root(), [&](std::string_view name) { return ContentFiles::LoadSection(assetsDir, name); });
    } catch (const kx::JsonError& e) {
        throw ContentError(file.string(), e.problem());
    }
}

int Sections::ReplacementLevel(float u) {
    // The last entry repeats 81 so that index 4, reached when u is 1, is still inside the table.
    static constexpr int kTable[5] = {21, 41, 61, 81, 81};
    const float scaled = 4.0f * u;
    // NaN and out-of-range values are settled before the cast, since converting them to int is
    // undefined. For example, u = 0.3 scales to 1.2, which gives index 1 and level 41.
    const int i = std::isnan(scaled) || scaled < 0.0f ? 0 : scaled >= 4.0f ? 4 : static_cast<int>(scaled);
    return kTable[i];
}

Sections::BandChoice Sections::ChooseBand(int levelIndex, kx::Rng& rng) const {
    BandChoice choice;
    // Moves from the stored 0-based index to the 1-based level; the largest int stays as it is
    // because adding 1 would overflow.
    choice.level = levelIndex < 2147483647 ? levelIndex + 1 : levelIndex;
    if (sectionSettings.empty()) {
        kx::Logger::Error("No level bands: level " + std::to_string(choice.level) + " has no course");
        return choice;
    }
    // Only the last band's end is compared, which relies on the bands being in ascending order.
    if (choice.level > sectionSettings.back().to) choice.level = ReplacementLevel(rng.value());
    for (std::size_t i = 0; i < sectionSettings.size(); ++i) {
        const SectionSettings& band = sectionSettings[i];
        const bool last = i + 1 == sectionSettings.size();
        // The first match wins. The last band ignores its upper end because a replacement level
        // may lie beyond it: if it covers 41 to 50 and 81 is drawn, it still takes the level.
        if (band.from <= choice.level && (choice.level <= band.to || last)) {
            choice.bandIndex = static_cast<int>(i);
            choice.floors = band.levelHeight;
            break;
        }
    }
    // Reached when the level falls below the first band or into a gap: with bands 1-10 and 21-30,
    // level 15 matches neither, and floors stays 0.
    if (choice.bandIndex < 0) {
        kx::Logger::Error("No level band covers level " + std::to_string(choice.level));
        return choice;
    }
    kx::Logger::Info(std::to_string(choice.floors) + " - " + std::to_string(choice.bandIndex) + " - " +
                     std::to_string(choice.level));
    return choice;
}

int Sections::CheckBands() const {
    int lines = 0;
    const auto trouble = [&] {
        kx::Logger::Error("*** Section count trouble ***");
        ++lines;
    };
    for (const SectionSettings& band : sectionSettings) {
        if (band.sectionsArray.size() != band.percentsArray.size()) trouble();
        for (const int group : band.sectionsArray) {
            // Group numbers start at 1, so a number equal to the group count is valid: with three
            // groups, 3 passes and 4 is reported.
            if (group > static_cast<int>(AllSections.size())) trouble();
        }
    }
    return lines;
}

std::vector<int> Sections::DrawFloorRolls(int floors, kx::Rng& rng) {
    std::vector<int> rolls;
    std::string line = "section - ";
    for (int f = 0; f < floors; ++f) {
        // The cast drops the fraction, so a draw of 0.375 becomes 37; 100 comes up only when the
        // draw reaches 1.
        const int roll = static_cast<int>(100.0f * rng.value());
        rolls.push_back(roll);
        line += std::to_string(roll);
        line += ',';
    }
    kx::Logger::Info(line);
    return rolls;
}

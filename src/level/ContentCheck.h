#pragma once
// Checks the shipped course content as a content author needs it checked: both course records,
// the room colours (config/rooms.json: shape, the materials and fixed colours the templates need,
// readability of the gun and pick-ups on every scheme), every section map under assets/sections/,
// and how they fit together (band coverage, group numbers, floor heights, star floors, pool sizes,
// template names). Each fault names the file and what is wrong.
// Log lines the game code writes while the check runs are kept off the log; the check reports
// the same faults itself, with detail.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "level/TextAsset.h"

class Sections;

class ContentCheck {
public:
    struct Fault {
        std::string file;
        std::string problem;
    };

    // The shaft is this many columns wide at the camera distance of the shipped content.
    static constexpr int kShaftColumns = 9;
    // A balk beam reaches this many columns to either side of its cell.
    static constexpr int kBalkReach = 1;

    // What the game needs from the content (ContentNeeds::Course() in game/ fills it; level/ does
    // not know the game). An empty list is not checked.
    struct Options {
        // The template names the game can build; the records' names are checked against them.
        std::vector<std::string> templates;
        // The names the course templates draw with: materials of either Rooms list, Rooms::fixedColors.
        std::vector<std::string> materials;
        std::vector<std::string> colors;
        // The sizes of the moving parts and balks (world units), for sweeping each moving part over
        // its whole motion. All zero: not swept.
        struct Reach {
            float balkWidth = 0, beamThickness = 0;
            float moverLength[3] = {0, 0, 0};  // mover_2, _3, _4
            float barLength[3] = {0, 0, 0};    // rotator_2.._4 and rotator2_2.._4
            float flipperWidth = 0, flipperThickness = 0;
        } reach;
        // Checks of records this folder does not know (the gun records), run after its own.
        std::vector<std::function<std::vector<Fault>(const std::filesystem::path& assetsDir)>> recordChecks;
    };

    static ContentCheck Run(const std::filesystem::path& assetsDir, const Options& options);
    static ContentCheck Run(const std::filesystem::path& assetsDir) { return Run(assetsDir, Options{}); }

    const std::vector<Fault>& faults() const { return faults_; }
    int sectionMaps() const { return sectionMaps_; }
    int records() const { return records_; }  // course records read (sections, maps)
    bool roomsRead() const { return roomsRead_; }

private:
    void CheckSectionsRecord();
    void CheckSectionGroups(const std::string& file, const Sections& sections);
    void CheckLevelBands(const std::string& file, const Sections& sections);
    void CheckMapsRecord();
    void CheckRoomsRecord();
    void CheckTemplateName(const std::string& file, const std::string& where, const std::string& name);
    void CheckSectionMaps();
    void CheckSectionMap(const TextAsset& asset, const std::string& file);
    void Add(const std::string& file, std::string problem);

    std::filesystem::path assets_;
    std::vector<Fault> faults_;
    int sectionMaps_ = 0;
    int records_ = 0;
    bool roomsRead_ = false;
    Options options_;

    // Filled while checking the Sections record, used by the section maps.
    bool haveCourse_ = false;
    float pieceHeight_ = 0.0f;
    std::vector<std::vector<std::string>> groups_;  // map names per group
    struct Band {
        std::string label;
        std::vector<int> groups;
        int bulletRow = 0;
    };
    std::vector<Band> bands_;
    int liveSections_ = 0;
    std::vector<std::pair<std::string, int>> bulletSpots_;    // map name, spots, for every map that parsed
    std::map<std::string, std::map<int, int>> pooledCounts_;  // map name -> object index -> count
};

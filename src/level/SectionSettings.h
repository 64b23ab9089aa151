#pragma once
// One level band of Sections: which levels it covers, how many floors a level has, how often a
// section receives bullet pick-ups, and the odds of each section group per floor.
#include <optional>
#include <string>
#include <vector>

struct SectionSettings {
    std::string name;                // label for authors
    int from = 0;                    // first level of the band (levels count from 1)
    int to = 0;                      // last level, inclusive
    int bulletRow = 0;               // floors that go by between sections that receive bullet pick-ups
    int levelHeight = 0;             // floors (sections) of a level; the exit stands above the last
    std::vector<int> sectionsArray;  // group numbers, 1-based positions in Sections::AllSections
    std::vector<int> percentsArray;  // cumulative thresholds in percent, one per group entry, non-decreasing

    // The group of a floor whose roll (0..100) is `roll`: the entry of sectionsArray at the first
    // position whose threshold is >= roll. nullopt when no threshold is that large, or when that
    // position has no group entry (arrays of different lengths): the floor gets no section.
    std::optional<int> ChooseGroup(int roll) const;
};

#pragma once
// One section group of Sections::AllSections. Every map listed in group n carries n as the group
// part of its name, because a used section is handed back to the group of that number.
#include <string>
#include <vector>

#include "level/TextAsset.h"

struct SectionsSettings {
    std::string name;                     // label for authors
    std::vector<TextAsset> sectionsType;  // the group's section maps
};

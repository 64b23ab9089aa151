/*
 * Turns a roll into a section group by a linear search of cumulative thresholds.
 */
#include "level/SectionSettings.h"

std::optional<int> SectionSettings::ChooseGroup(int roll) const {
    for (std::size_t i = 0; i < percentsArray.size(); ++i) {
        // With thresholds 30 and 100, roll 30 takes entry 0 and roll 31 entry 1.
        if (percentsArray[i] >= roll) {
            if (i >= sectionsArray.size()) return std::nullopt;
            return sectionsArray[i];
        }
    }
    return std::nullopt;
}

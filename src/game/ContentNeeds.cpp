/*
 * Gathers the names and sizes the game code itself uses into one options object, so the content is
 * checked against the same constants that build the course.
 */
#include "game/ContentNeeds.h"

#include <string_view>

#include "game/CourseLook.h"
#include "game/CourseTemplates.h"
#include "game/ObstacleTemplates.h"
#include "guns/GunCheck.h"

ContentCheck::Options ContentNeeds::Course() {
    ContentCheck::Options o;
    for (const std::string_view name : CourseTemplates::Names()) o.templates.emplace_back(name);
    for (const std::string_view name : CourseLook::RequiredMaterials()) o.materials.emplace_back(name);
    for (const std::string_view name : CourseLook::RequiredColors()) o.colors.emplace_back(name);
    ContentCheck::Options::Reach& r = o.reach;
    r.balkWidth = ObstacleTemplates::kBalkWidth;
    r.beamThickness = ObstacleTemplates::kBeamThickness;
    // Lengths are stored by size less two: sizes 2, 3 and 4 fill entries 0, 1 and 2.
    for (int d = 2; d <= 4; ++d) {
        r.moverLength[d - 2] = ObstacleTemplates::MoverLength(d);
        r.barLength[d - 2] = ObstacleTemplates::BarLength(d);
    }
    r.flipperWidth = ObstacleTemplates::kFlipperWidth;
    r.flipperThickness = ObstacleTemplates::kFlipperThickness;
    // Only the function's address is stored; the gun check does not run here.
    o.recordChecks.emplace_back(&GunCheck::Run);
    return o;
}

#include "game/ContentNeeds.h"

#include <string_view>

#include "game/CourseLook.h"
#include "game/CourseTemplates.h"
#include "guns/GunCheck.h"

ContentCheck::Options ContentNeeds::Course() {
    ContentCheck::Options o;
    for (const std::string_view name : CourseTemplates::Names()) o.templates.emplace_back(name);
    for (const std::string_view name : CourseLook::RequiredMaterials()) o.materials.emplace_back(name);
    for (const std::string_view name : CourseLook::RequiredColors()) o.colors.emplace_back(name);
    o.recordChecks.emplace_back(&GunCheck::Run);
    return o;
}

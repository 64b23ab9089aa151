/*
 * Fills a template library for the course by handing one shared look, built from the rooms, to the
 * pick-up, obstacle and shaft builders in turn. The name list is kept by hand apart from that
 * work, so a template added to a builder needs its name added here too.
 */
#include "game/CourseTemplates.h"

#include "game/CourseLook.h"
#include "game/ObstacleTemplates.h"
#include "game/PickupTemplates.h"
#include "game/ShaftTemplates.h"

const std::vector<std::string_view>& CourseTemplates::Names() {
    static const std::vector<std::string_view> names{
        "exit",        "coin",       "bullet",      "star",        "mover_2",    "mover_3",      "mover_4",
        "rotator_2",   "rotator_3",  "rotator_4",   "rotator_5",   "rotator_6",  "rotator2_2",   "rotator2_3",
        "rotator2_4",  "rotator2_5", "rotator2_6",  "jumper",      "fliper",     "balk",         "wall_plain",
        "wall_ribbed", "wall_pipes", "wall_panels", "front_cable", "front_pipe", "front_girder", "front_lamp"};
    return names;
}

void CourseTemplates::Register(kx::TemplateLibrary& library, const Rooms& rooms) {
    // The look is a local, gone when this call returns.
    const CourseLook look(rooms);
    PickupTemplates::Register(library, look);
    ObstacleTemplates::Register(library, look);
    ShaftTemplates::Register(library, look);
}

kx::TemplateLibrary CourseTemplates::Make(const Rooms& rooms) {
    kx::TemplateLibrary library;
    Register(library, rooms);
    return library;
}

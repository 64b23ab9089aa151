#pragma once
// Every template the course records name (assets/config/maps.json and sections.json), built from
// procedural meshes with the materials of the Rooms lists and the fixed pick-up colours:
// pick-ups (PickupTemplates), obstacles (ObstacleTemplates), walls and decorations (ShaftTemplates).
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/TemplateLibrary.h"

class CourseLook;
class Rooms;

class CourseTemplates {
public:
    // The names this class registers, in a fixed order.
    static const std::vector<std::string_view>& Names();

    // Builds every template into `library`. What the Rooms record lacks (materials, fixed colours)
    // is logged and drawn magenta; the content check reports it first.
    static void Register(kx::TemplateLibrary& library, const Rooms& rooms);

    // A library of every template, for the course and the tools.
    static kx::TemplateLibrary Make(const Rooms& rooms);
};

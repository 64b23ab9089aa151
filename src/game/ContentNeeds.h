#pragma once
// What the game needs from the content, for ContentCheck: the template names the records may use
// (CourseTemplates) and the materials and fixed colours the templates draw with (CourseLook).
#include "level/ContentCheck.h"

class ContentNeeds {
public:
    static ContentCheck::Options Course();
};

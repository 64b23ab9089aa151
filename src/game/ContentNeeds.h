#pragma once
// What the game needs from the content, for ContentCheck: the template names the records may use
// (CourseTemplates), the materials and fixed colours the templates draw with (CourseLook), and
// the check of the gun records (GunCheck).
#include "level/ContentCheck.h"

class ContentNeeds {
public:
    static ContentCheck::Options Course();
};

#pragma once
// Kind of a section placement (the value under ObjectKey::index). The names match the template
// fields of Maps. Trap: this is not the numbering of ObjectController::ObjectType, which differs
// from 3 on; never cast one to the other.
#include <cstdint>

enum class ObjectIndex : std::int32_t {
    coin = 1,
    bullet = 2,  // never in sectionObjects: bullet spots go to Section::bulletPos
    star = 3,    // never in sectionObjects: the star spot goes to Section::starPos
    mover_2 = 4,
    mover_3 = 5,
    mover_4 = 6,
    rotator_2 = 7,
    rotator_3 = 8,
    rotator_4 = 9,
    rotator2_2 = 10,
    rotator2_3 = 11,
    rotator2_4 = 12,
    jumper = 13,
    fliper = 14,
    balk = 15,
};

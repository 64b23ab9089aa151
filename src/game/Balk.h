#pragma once
// A fixed solid beam. No behaviour: the template's static collider does the work.
#include "game/ObjectController.h"

class Balk : public kx::Cloneable<Balk, ObjectController> {};

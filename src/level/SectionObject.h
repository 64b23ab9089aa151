#pragma once
// An empty marker for authoring screens.
#include "engine/core/Component.h"

class SectionObject : public kx::Cloneable<SectionObject> {};

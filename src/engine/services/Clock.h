#pragma once
// Moved to engine/services/time/; kept for includes not yet switched.
#include "engine/services/time/Clock.h"

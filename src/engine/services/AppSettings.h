#pragma once
// Moved to engine/services/config/; kept for includes not yet switched.
#include "engine/services/config/AppSettings.h"

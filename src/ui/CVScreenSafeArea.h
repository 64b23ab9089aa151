#pragma once
// The part of the screen that no notch or rounded corner covers, as a normalised rectangle
// (0..1 of the game viewport, origin bottom-left). The desktop window has no cut-outs: always the
// whole viewport (0, 0, 1, 1).
#include "engine/ui/Rect.h"

class CVScreenSafeArea {
public:
    static kx::Rect GetScreenSafeRect() { return {0, 0, 1, 1}; }
};

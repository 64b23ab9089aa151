/*
 * Asks the engine's screen for its scale on every call and keeps no copy.
 */
#include "platform/CVDeviceInfo.h"

#include "engine/window/Screen.h"

float CVDeviceInfo::screenScaleFactor() { return kx::Screen::pixelScale(); }

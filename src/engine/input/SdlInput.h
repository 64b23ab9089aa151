#pragma once
// Translates SDL events into InputEvents. The window's event pump calls InputFromSdl for every
// event it receives (events that are not input are ignored), and SetInputScreenSize whenever the
// window is created or resized, so that positions come out in drawable pixels with the origin at
// the bottom-left corner.
//
// Mouse events that SDL synthesises from touches (and touches synthesised from the mouse) are
// skipped: each press reaches Input once. Key repeats are skipped. Gamepads must be opened by the
// window (SDL_GameControllerOpen) for their buttons to arrive.
#include <SDL2/SDL_events.h>

namespace kx {

void InputFromSdl(const SDL_Event& event);
// Window size in SDL's window coordinates and its drawable size in pixels (they differ on
// high-density screens).
void SetInputScreenSize(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);
inline void SetInputScreenSize(int width, int height) { SetInputScreenSize(width, height, width, height); }

}  // namespace kx

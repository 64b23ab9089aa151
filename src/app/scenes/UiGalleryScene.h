#pragma once
#include <string_view>

namespace kestrix {

inline constexpr std::string_view kUiGallerySceneName = "ui-gallery";
inline constexpr int kUiGallerySceneIndex = 120;

// Registers "ui-gallery": one of each piece of the game's UI toolkit on a 1080 x 1920 canvas, to
// judge the feel by eye. Buttons in every state (a pulsing play button, a buy button, a normal one
// and a disabled one that shakes), a pop-up panel with its sounds, an entry animation group with a
// replay button, spinning-coin frame animations, the stone warning dropping into the strip of 3D
// view at the top, a rich-text line with two links, and the ordinary and tall layouts side by
// side with a switch. The warning and the entry group replay by themselves every few seconds.
// Makes an audio controller (with the synthesised sounds) when none exists. Builds headless too.
void RegisterUiGalleryScene();

}  // namespace kestrix

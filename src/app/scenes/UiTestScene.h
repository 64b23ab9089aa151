#pragma once
#include <string_view>

namespace kestrix {

inline constexpr std::string_view kUiTestSceneName = "ui-test";
inline constexpr int kUiTestSceneIndex = 102;

// Registers "ui-test": a 1080 x 1920 canvas with a title, three buttons (one disabled) that
// shrink while held and count taps, a loading ring (radial fill), a row of star slots, a wrapped
// paragraph and a terms line whose links print their id when tapped. Builds headless too.
void RegisterUiTestScene();

}  // namespace kestrix

#pragma once
#include <string_view>

namespace kestrix {

inline constexpr std::string_view kGameSceneName = "Game";
inline constexpr int kGameSceneIndex = 2;

// Registers "Game", the run: camera rig, course, gun, shadow, effects, HUD, continue screen and
// tutorial, wired to one GameController. Started directly (`--scene Game`), it brings up the
// persistent services itself and plays the profile's level.
void RegisterGameScene();

}  // namespace kestrix

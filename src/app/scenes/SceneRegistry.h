#pragma once
#include <string_view>

namespace kestrix {

inline constexpr std::string_view kEmptySceneName = "Empty";
// What a plain start shows until the game's own scenes are in.
inline constexpr std::string_view kDefaultSceneName = "render-test";

// Registers the builder of every scene of the game with the engine.
void RegisterScenes();

}  // namespace kestrix

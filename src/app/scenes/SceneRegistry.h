#pragma once
#include <string_view>

namespace kestrix {

inline constexpr std::string_view kEmptySceneName = "Empty";
// What a plain start shows: the splash.
inline constexpr std::string_view kDefaultSceneName = "Splash";

// Registers the builder of every scene of the game with the engine.
void RegisterScenes();

}  // namespace kestrix

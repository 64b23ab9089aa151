#pragma once
#include <string_view>

namespace kestrix {

inline constexpr std::string_view kEmptySceneName = "Empty";

// Registers the builder of every scene of the game with the engine.
void RegisterScenes();

}  // namespace kestrix

#pragma once
// Build index 1, the menu between runs (StartCanvasController and its panels), built in code.
#include <string>
#include <string_view>

class DataManager;

namespace kestrix {

inline constexpr int kStartSceneIndex = 1;
inline constexpr std::string_view kStartSceneName = "Start";
// "StartFreeBox", "StartStarBox", "StartCloud": the menu with a screen opened, for screenshots.
inline constexpr int kStartPreviewSceneIndex = 140;

// "LEVEL 3 COMPLETE  +17 coins  +2 stars", "LEVEL 3 FAILED", or empty when the player has not come
// back from a run.
std::string LastRunLine(const DataManager& dm);

void RegisterStartScene();

}  // namespace kestrix

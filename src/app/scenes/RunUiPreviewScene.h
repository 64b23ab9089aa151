#pragma once
// Developer scenes: the run's UI over a plain sky, to look at it without a run. "run-ui" shows the
// HUD mid-run (two stars, the tap hand); "run-ui-continue" opens the continue panel at once.
#include <string_view>

namespace kestrix {

inline constexpr int kRunUiPreviewSceneIndex = 130;
inline constexpr std::string_view kRunUiPreviewSceneName = "run-ui";
inline constexpr int kRunUiContinueSceneIndex = 131;
inline constexpr std::string_view kRunUiContinueSceneName = "run-ui-continue";

void RegisterRunUiPreviewScenes();

}  // namespace kestrix

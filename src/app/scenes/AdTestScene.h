#pragma once
#include <string_view>

namespace kestrix {

inline constexpr std::string_view kAdTestSceneName = "ad-test";
inline constexpr int kAdTestSceneIndex = 121;

// Registers "ad-test": a desktop ad network of the scene's own (loads in 0.25 s; load failures
// follow the app setting "ads.desktop.failLoads", retried after 2 s) that shows its advert as
// soon as one is ready, and again after every close. Every event is logged. F1 opens the
// mediation debugger. Builds and runs headless too.
void RegisterAdTestScene();

}  // namespace kestrix

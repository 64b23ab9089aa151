#pragma once
#include <string_view>

namespace kestrix {

inline constexpr std::string_view kRenderTestSceneName = "render-test";
inline constexpr int kRenderTestSceneIndex = 101;

// Registers "render-test": a lit, fogged room with a gun, coins, a star, beams, a stone, a spring
// pad, the gun's projected shadow, a sparkle burst, ammunition pip sprites and a glitching sign.
// It builds headless too (nothing in it needs a GL context until drawn).
void RegisterRenderTestScene();

}  // namespace kestrix

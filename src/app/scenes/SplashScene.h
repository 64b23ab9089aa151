#pragma once
// Build index 0: the logo, the terms-and-privacy panel and the hand-over to "Start".
#include <functional>
#include <string_view>

struct Guns;

namespace kestrix {

inline constexpr int kSplashSceneIndex = 0;
inline constexpr std::string_view kSplashSceneName = "Splash";

// Where the splash reads the gun records whose skin entries it prepares (null or unset: none,
// only skin 0 of gun 0 is unlocked). Called when the scene is built.
void SetSplashGuns(std::function<const Guns*()> source);

void RegisterSplashScene();

}  // namespace kestrix

#pragma once
// Templates of the run's effect objects, built once at set-up and reused by slot:
//   "shell"       a brass casing about 0.18 long (along local y), no physics; the run parents
//                 shells under the camera and tweens them past the viewer
//   "stone"       a rough grey rock, radius kStoneRadius, kinematic at build (the run makes it dynamic
//                 when it throws it), solid on layer 0 so that it knocks the gun
//   "fx_bullets"  brass sparks of an ammunition pick-up
//   "fx_coins"    gold sparkles of a coin
//   "fx_star"     a bigger burst of little stars
//   "confetti"    confetti of six colours over kConfettiWidth, shot up from the exit and falling back
//   "pips"        the ammunition row: GameBulletsScript with kPipCount pip sprites, left to right,
//                 kPipSpacing apart, centred on the root
// The bursts play through BurstOnShow: build them inactive and activate one to play it (it starts
// where it stands at the end of that frame). Particles are alpha blended with dark rims, since
// additive sparks vanish on the light room colours. Sizes in world units, times in scaled seconds.
#include <string_view>

namespace kx {
class TemplateLibrary;
}
class Rooms;

class RunEffectsTemplates {
public:
    static constexpr std::string_view kShell = "shell";
    static constexpr std::string_view kStone = "stone";
    static constexpr std::string_view kBulletsFx = "fx_bullets";
    static constexpr std::string_view kCoinsFx = "fx_coins";
    static constexpr std::string_view kStarFx = "fx_star";
    static constexpr std::string_view kConfetti = "confetti";
    static constexpr std::string_view kPips = "pips";

    static constexpr float kStoneRadius = 0.35f;
    static constexpr float kStoneMass = 3.0f;  // kilograms
    static constexpr int kStoneLayer = 0;
    static constexpr int kPipCount = 5;
    static constexpr float kPipSpacing = 0.22f;
    static constexpr float kConfettiWidth = 8.4f;  // about the view's width at the course plane

    // Adds the seven templates. Colours come from the rooms' fixed colours ("brass", "bullet",
    // "coin", "star", "jumper", "exit"), with built-in fallbacks.
    static void Register(kx::TemplateLibrary& library, const Rooms& rooms);
};

#pragma once
// Templates of the things the gun collects or touches: coin, bullet pick-up, star, jumper and the
// exit marker. All are triggers on their Layers; none has a body (they move only when placed).
// Sizes in world units: coin 0.6 across, bullet crate 0.8, star 1.0, pad 1.0 wide, exit marker a
// square sprite one unit high (the level generator scales it to the view's width).
namespace kx {
class TemplateLibrary;
}
class CourseLook;

class PickupTemplates {
public:
    static constexpr float kCoinRadius = 0.3f;
    static constexpr float kCoinTrigger = 0.36f;
    static constexpr float kCrate = 0.8f;
    static constexpr float kStarRadius = 0.5f;
    static constexpr float kPadWidth = 1.0f;
    static constexpr float kExitBand = 0.16f;  // height of the exit's trigger band, in sprite heights

    // Degrees per frame of the configured spins.
    static constexpr float kCoinSpin = 3.0f;
    static constexpr float kBulletSpin = 2.0f;
    static constexpr float kStarSpin = 2.0f;
    static constexpr float kPadSpin = 6.0f;

    // Adds "coin", "bullet", "star", "jumper" and "exit".
    static void Register(kx::TemplateLibrary& library, const CourseLook& look);
};

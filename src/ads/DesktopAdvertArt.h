#pragma once
// The picture of the desktop advert: a promotion of Kestrix itself, drawn from nothing but the
// time since it started (so any moment can be drawn, in any order). Portrait, laid out for a
// 540 x 960 reference and scaled to fit the viewport; the background fills all of it.
//
// Timeline (seconds): 0-0.25 fade in from black; the name drops in and a toon gun climbs the
// shaft, kicked up and spun by every shot, through beams, coins and a star; three taglines in
// turn; from 8.4 the end card (icon, stars, "PLAY FREE"); at kVideoSeconds the reward is earned
// (confetti, the countdown turns into "Reward earned"). A close button sits top right.
#include "engine/core/Math.h"
#include "engine/render/OverlayPainter.h"

namespace kx {
class SpriteBatch;
}  // namespace kx

class DesktopAdvertArt {
public:
    // Seconds of the promotion; the reward is earned when it ends.
    static constexpr float kVideoSeconds = 10.0f;
    // When the end card comes up.
    static constexpr float kEndCardStart = 8.4f;

    // Where things are, in viewport pixels, for a viewport of a given size.
    struct Layout {
        float scale = 1;           // viewport pixels per reference pixel
        kx::Vector2 origin{0, 0};  // the reference area's bottom-left corner
        kx::Vector2 closeCenter{0, 0};
        float closeRadius = 0;     // as drawn
        float closeHitRadius = 0;  // what a finger may hit: larger than drawn
        kx::Vector2 At(float x, float y) const { return origin + scale * kx::Vector2(x, y); }
    };
    static Layout LayoutFor(int width, int height);

    // What to draw besides the time.
    struct Frame {
        float time = 0;             // real seconds since the advert opened
        bool closePressed = false;  // a finger is down on the close button
        float toastAge = -1;        // seconds since the player tapped the advert; < 0: no toast
    };

    // Coins the gun has picked up by `time` (the counter at the top).
    static int CoinsCollected(float time);

    void Draw(kx::SpriteBatch& batch, const Frame& frame, int width, int height);

private:
    kx::OverlayPainter paint_;
};

#pragma once
// The row of ammunition pips over the gun (the run keeps it above the gun). It shows only while
// the magazine holds fewer bullets than there are pips: it grows in (0.5 s, out-back) when the
// count drops below, and shrinks away (0.5 s, in-back) when the count reaches the pip count or
// more (a refill, or 100 at game over and level finish). Pip i is lit while i < bullets left.
//
// Traps: the tweens target this object's transform (a Tween::Kill on it stops them); the row is
// assumed to start visible at scale 1 (`hide` false).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace kx {
class SpriteRenderer;
}  // namespace kx

class GameBulletsScript : public kx::Component {
public:
    static constexpr float kTweenSeconds = 0.5f;

    std::vector<kx::SpriteRenderer*> bullets;       // the pips, left to right
    kx::Color colorOn{1.0f, 0.78f, 0.22f, 1};       // a loaded pip
    kx::Color colorOff{0.25f, 0.25f, 0.32f, 0.8f};  // a spent pip
    bool hide = false;                              // the row is shrunk away (or shrinking)

    // Bullets left after a shot or a pick-up; 100 hides the row.
    void BulletsCountChanged(int count);
    void HideBullets();
    void ShowBullets(int count);
};

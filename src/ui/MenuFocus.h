#pragma once
// Keyboard and gamepad focus for a screen of buttons: the arrow keys or the D-pad move a visible
// ring to the nearest button in that direction, Return, Space or gamepad A presses it (with nothing
// focused they show the ring on the first button). While enabled it holds Space and pad A as plain
// keys (Input::HoldTapKeys), so they press the focused button and tap nothing under the screen's
// centre. The back key is the screen's own (Input::BackPressed). Only the buttons of the top layer under `root` take
// part: the last active child (or grandchild) that has a picture of its own, as a dimmed panel
// does; with none, every button under `root`.
//
// The ring shows from the first navigation press and hides when a pointer goes down. Buttons are
// gathered on a press only, so an idle frame costs a few key reads and allocates nothing.
#include "engine/core/Component.h"

namespace kx {
class RectTransform;
}
class UIButton;

class MenuFocus : public kx::Component {
public:
    kx::RectTransform* root = nullptr;
    kx::RectTransform* ring = nullptr;  // drawn over the focused button, sized to it plus a margin
    float margin = 28;                  // canvas units

    UIButton* focused() const { return focused_; }
    // Moves the focus one step (dx, dy in -1, 0, 1); focuses the first button if none is usable.
    void Move(int dx, int dy);
    void Press();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    bool holdsKeys_ = false;
    bool Usable(const UIButton* b) const;
    void Place();
    UIButton* focused_ = nullptr;
};

#pragma once
// The free box and star box screens of the menu, each over the main screen, with the reward gun
// drawn by a camera of its own into the screens' picture. Wires them to the menu and to the two
// box buttons of the main screen.
#include "app/scenes/ScreenKit.h"

class ChestFreeOpener;
class ChestStarOpener;
class StartCanvasController;
class UIButton;
struct Guns;

namespace kestrix {

struct RewardBoxes {
    ChestFreeOpener* free = nullptr;
    ChestStarOpener* star = nullptr;
};

RewardBoxes BuildRewardBoxes(kit::Shapes& shapes, kx::RectTransform* root, StartCanvasController* menu, Guns* guns,
                             UIButton* freeButton, UIButton* starButton);

// Screenshot previews of the menu: a box screen opening by itself (which 0 the free box, 1 the star
// box; the reward shows from about 2.1 s in) or the cloud panel's comparison page (2). They change
// the profile they run on: give them a data dir of their own.
void AddMenuPreview(int which);

}  // namespace kestrix

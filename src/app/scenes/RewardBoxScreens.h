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

}  // namespace kestrix

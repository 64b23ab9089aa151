#pragma once
// The whole UI of the run scene on one canvas, back to front: the closer (dims the course), the
// HUD (ammunition top left, coins top right, star slots top centre, the coin balance that takes
// the stars' place while the continue panel is up, the "TAP TO SHOOT" hand), the tutorial layer
// and the continue panel (parked off screen at x -2500). Call from the run scene's builder; it
// also places the scene's UIButtonManager.
//
// Wiring left to the caller: tutorTap->onTap (the tutorial's tap; it answers in the frame the
// finger goes down, at any time scale), and the run controller's `cc`.
namespace kx {
class Canvas;
class GameObject;
}  // namespace kx

class ContinueController;
class TapArea;
class UIGameController;

namespace kestrix {

struct RunUi {
    kx::Canvas* canvas = nullptr;
    UIGameController* hud = nullptr;
    ContinueController* continueController = nullptr;
    kx::GameObject* tutorNode = nullptr;  // inactive; the tutorial shows it
    kx::GameObject* tutorText = nullptr;  // the hint, a child of tutorNode
    TapArea* tutorTap = nullptr;          // on tutorNode, full screen
};

inline constexpr int kRunUiSortingOrder = 10;

RunUi BuildRunUi();

}  // namespace kestrix

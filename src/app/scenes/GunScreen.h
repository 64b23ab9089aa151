#pragma once
// The gun screen of the menu: the carousel of the sixteen 3D models (drawn by a camera of their
// own into an image), the skins of the gun in front with their locks and badges, the action area
// and the share snapshot. Built hidden; the menu shows it.
namespace kx {
class Canvas;
class GameObject;
class RectTransform;
}  // namespace kx

class StartCanvasController;
struct Guns;

namespace kestrix {
namespace kit {
class Shapes;
}

// The page under `root` (hidden). `guns` may be null (no records): the page then has only its
// back button.
kx::GameObject* BuildGunScreen(kit::Shapes& shapes, kx::Canvas* canvas, kx::RectTransform* root,
                               StartCanvasController* menu, Guns* guns);

// Preview scenes "GunScreen0" .. "GunScreen15": the menu opened on the gun screen with that gun in
// front (for screenshots: kestrix --scene GunScreen4 --screenshot OUT.png).
void RegisterGunScreenPreviews();

}  // namespace kestrix

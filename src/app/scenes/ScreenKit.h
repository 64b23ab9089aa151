#pragma once
// Building blocks of the game's screens, made in code: the pastel palette, procedural sprites
// (drawn white, tinted by the Image), and placed elements, labels and chunky buttons.
// Positions are canvas units (1080 x 1920 reference) from the anchor.
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "engine/core/HexColor.h"
#include "engine/core/Math.h"
#include "engine/ui/TextAnchor.h"

namespace kx {
class Camera;
class GameObject;
class Image;
class RenderTexture;
class Transform;
class RectTransform;
class Sprite;
class Text;
class Texture;
}  // namespace kx

class MenuFocus;
class TextLinkHandle;
class UIButton;

namespace kestrix::kit {

using kx::Hex;

// The course's pastel look.
namespace palette {
inline const kx::Color kInk = Hex(0x33385E);
inline const kx::Color kSoftInk = Hex(0x8A8FB3);
inline const kx::Color kSkyTop = Hex(0xB9A8FF);
inline const kx::Color kSkyBottom = Hex(0x8FD3FF);
inline const kx::Color kCard = Hex(0xFFFFFF, 0.97f);
inline const kx::Color kGold = Hex(0xFFC21F);
inline const kx::Color kViolet = Hex(0x7C6CF2);
}  // namespace palette

struct Style {
    kx::Color face;
    kx::Color lip;
};
extern const Style kGreen, kOrange, kBlue, kPink, kGrey;

// Sprites made at the size they are shown, shared by size.
class Shapes {
public:
    // One cache for the whole process: scenes built again (every run) draw no sprite twice.
    static Shapes& Shared();

    std::shared_ptr<kx::Sprite> Rounded(int w, int h, float radius);
    std::shared_ptr<kx::Sprite> Gloss(int w, int h, float radius);
    std::shared_ptr<kx::Sprite> Disc(int size);
    // A ring of `thickness` pixels (for radial fills).
    std::shared_ptr<kx::Sprite> Ring(int size, float thickness);
    // A five-pointed star, filled, with a soft edge.
    std::shared_ptr<kx::Sprite> Star(int size);
    // A "play" triangle pointing right, filled, with a soft edge.
    std::shared_ptr<kx::Sprite> Play(int size);
    // A gold coin with rim and glint (coloured, not tinted).
    std::shared_ptr<kx::Sprite> Coin(int size);
    // A cartridge pointing up (coloured).
    std::shared_ptr<kx::Sprite> Bullet(int w, int h);

private:
    std::map<std::tuple<int, int, int, int>, std::shared_ptr<kx::Sprite>> cache_;
};

std::shared_ptr<kx::Texture> VerticalGradientTexture(kx::Color bottom, kx::Color top);
std::shared_ptr<kx::Sprite> VerticalGradient(kx::Color bottom, kx::Color top);

kx::RectTransform* Place(const char* name, kx::RectTransform* parent, kx::Vector2 position, kx::Vector2 size,
                         kx::Vector2 anchor = {0.5f, 0.5f});
kx::RectTransform* Fill(const char* name, kx::RectTransform* parent);
kx::Image* Picture(kx::RectTransform* rt, std::shared_ptr<kx::Sprite> sprite, kx::Color color,
                   bool catchesTaps = false);
kx::Text* Label(kx::RectTransform* rt, const std::string& text, float size, kx::Color color,
                kx::TextAnchor align = kx::TextAnchor::MiddleCenter, bool bold = false);
// A bold white caption with a soft drop shadow, filling `parent`; returns the caption.
kx::Text* ShadowedCaption(kx::RectTransform* parent, const std::string& text, float size,
                          kx::Color color = kx::Color(1, 1, 1, 1));
// The terms line: the player accepts the "terms" and "privacy" links by playing. The text fills
// `rt` (size 38, centred, two lines); a tap on a link calls `onLink` with its id. Returns its
// link handler (the menu switches it off under the settings panel).
TextLinkHandle* TermsLine(kx::RectTransform* rt, kx::Color color, std::function<void(const std::string&)> onLink);
// Keyboard and gamepad focus for the buttons under `root` (added to root's object), with its ring
// drawn over everything made before it: call it last.
MenuFocus* AddFocus(Shapes& shapes, kx::RectTransform* root);
// A chunky button: a darker lip under a glossy face with a white caption. The caption is the
// face's "Caption" child; `captionOut` receives it.
UIButton* MakeButton(Shapes& shapes, kx::RectTransform* parent, const char* name, kx::Vector2 position,
                     kx::Vector2 size, const std::string& caption, float fontSize, Style style,
                     kx::Vector2 anchor = {0.5f, 0.5f}, kx::Text** captionOut = nullptr);
// The face of a button made by MakeButton (to put icons on it).
kx::RectTransform* FaceOf(UIButton* button);

// A 3-D picture for the UI: a rig far from the course's view at `rigPosition`, and a camera under it
// (at `cameraOffset`, 30 degrees, clear background) that draws only `layer` into a w x h texture.
// Put the models under `rig` on that layer and show `target` in an Image.
struct ModelStage {
    kx::Transform* rig = nullptr;
    kx::Camera* camera = nullptr;
    std::shared_ptr<kx::RenderTexture> target;
};
ModelStage MakeModelStage(const std::string& name, kx::Vector3 rigPosition, kx::Vector3 cameraOffset, int layer, int w,
                          int h, float depth);
// The stage's camera draws only while one of `screens` (the objects that show its picture) is
// active in the hierarchy; off until then. Call before the screens first wake.
void DrawWhileShown(const ModelStage& stage, std::initializer_list<kx::GameObject*> screens);

}  // namespace kestrix::kit

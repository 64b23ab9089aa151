/*
 * Builds screen parts in code: sprites painted from distance formulas, placed rectangles, labels,
 * buttons and small 3-D stages. A shape method looks in its cache first; on a miss it wraps a
 * per-pixel colour function in a texture that is painted later. MakeButton stacks these sprites on
 * rectangles from Place and Fill, and adds a caption whose shadow follows it by a component.
 * MakeModelStage creates a camera that draws into a texture, and DrawWhileShown then ties that
 * camera to the screens showing it through one shared counter.
 */
#include "app/scenes/ScreenKit.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/MenuFocus.h"
#include "ui/TextLinkHandle.h"
#include "ui/UIButton.h"

namespace kestrix::kit {
namespace {

using kx::Color;
using kx::Vector2;

// Whoever writes a caption writes the face only: its shadow copies the text.
class CaptionShadow : public kx::Component {
public:
    kx::Text* caption = nullptr;
    kx::Text* shadow = nullptr;

protected:
    void LateUpdate() override {
        // Comparing first means SetText runs only when the caption has changed, not on every
        // frame.
        if (caption != nullptr && shadow != nullptr && shadow->text() != caption->text())
            shadow->SetText(caption->text());
    }
};

// Counts the screens up that show a stage's picture (one per screen, sharing the count).
class StageWhileShown : public kx::Component {
public:
    kx::Camera* camera = nullptr;
    std::shared_ptr<int> shown;

protected:
    void OnEnable() override { Set(+1); }
    void OnDisable() override { Set(-1); }

private:
    void Set(int d) {
        // The counter is null until DrawWhileShown assigns it, so an enable before that is not
        // counted.
        if (!shown) return;
        *shown = std::max(*shown + d, 0);
        if (camera != nullptr) camera->SetEnabled(*shown > 0);
    }
};

// Turns a distance in pixels into alpha over a one-pixel ramp: -0.5 or less gives 1, 0 gives 0.5,
// and 0.5 or more gives 0. This is what smooths the edges of the shapes.
float Coverage(float signedDistance) { return std::clamp(0.5f - signedDistance, 0.0f, 1.0f); }

// Signed distance to a rounded box, negative inside. The abs folds all four corners into one, and
// qx and qy are measured from the centre of that corner's circle. The hypot term counts outside
// it, the min term inside. For a 100 x 60 box with r 20, the middle gives qx -30 and qy -10, so
// the result is -10 - 20 = -30, the distance to the nearest side.
float RoundedDistance(float px, float py, float w, float h, float r) {
    const float qx = std::abs(px - w * 0.5f) - (w * 0.5f - r);
    const float qy = std::abs(py - h * 0.5f) - (h * 0.5f - r);
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

// Pixel (x, y) centres, y up; `paint` returns the colour with its coverage in alpha.
// Painted when first drawn or read: a headless run never paints the screens it builds.
std::shared_ptr<kx::Sprite> Paint(int w, int h, std::function<Color(float, float)> paint) {
    // The size and the paint function are stored inside the lambda because it can run long after
    // this function has returned.
    auto tex = kx::Texture::Painted(w, h, [w, h, paint = std::move(paint)](kx::Texture& t) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                t.SetPixel(x, y, paint(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
    });
    return kx::Sprite::Create(tex);
}

// Signed distance to a closed polygon (negative inside).
float PolygonDistance(Vector2 p, const Vector2* v, int n) {
    // Distances stay squared through the loop, and one square root at the end is enough.
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1;
    // j trails i and starts at the last vertex, so the edge that closes the polygon is included.
    for (int i = 0, j = n - 1; i < n; j = i, ++i) {
        const Vector2 e = v[j] - v[i], w = p - v[i];
        // b runs from the nearest point of the edge to p; the clamp keeps that point between the
        // two ends. Neighbouring vertices must differ, or the division is by zero.
        const Vector2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        // Flips the sign for each edge that a level ray from p crosses, so an odd number of
        // crossings ends negative, meaning inside. The tests pair >= with <, so a vertex shared by
        // two edges is not counted twice.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

}  // namespace

// In each style the first colour is the face and the second the darker lip beneath it.
const Style kGreen{Hex(0x4CD964), Hex(0x2BA84A)};
const Style kOrange{Hex(0xFFB01F), Hex(0xDB8400)};
const Style kBlue{Hex(0x3D9BFF), Hex(0x2A70D0)};
const Style kPink{Hex(0xFF5C8A), Hex(0xD63A68)};
const Style kGrey{Hex(0x8C91B5), Hex(0x6A6F94)};  // dark enough for a white caption

Shapes& Shapes::Shared() {
    static Shapes shapes;
    return shapes;
}

std::shared_ptr<kx::Sprite> Shapes::Rounded(int w, int h, float radius) {
    // The first number of the key tells the shapes apart. A new shape needs a number of its own,
    // or it would be handed another shape's sprite of the same size. The slot is a reference into
    // the map, so assigning to it below fills the cache.
    auto& slot = cache_[{0, w, h, static_cast<int>(radius)}];
    if (slot) return slot;
    // A corner cannot be rounder than half the shorter side: a radius of 60 on a 200 x 80 sprite
    // becomes 40, which gives a pill.
    const float r = std::min(radius, 0.5f * static_cast<float>(std::min(w, h)));
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    return slot = Paint(w, h,
                        [=](float x, float y) { return Color(1, 1, 1, Coverage(RoundedDistance(x, y, fw, fh, r))); });
}

std::shared_ptr<kx::Sprite> Shapes::Gloss(int w, int h, float radius) {
    auto& slot = cache_[{1, w, h, static_cast<int>(radius)}];
    if (slot) return slot;
    const float r = std::min(radius, 0.5f * static_cast<float>(std::min(w, h)));
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    return slot = Paint(w, h, [=](float x, float y) {
               // The shine is clear up to 45% of the height and full from 85%; at 65% it is (0.65
               // - 0.45) / 0.4 = 0.5. Multiplying by the coverage keeps it inside the button's
               // rounded outline.
               const float fade = std::clamp((y / fh - 0.45f) / 0.4f, 0.0f, 1.0f);
               return Color(1, 1, 1, Coverage(RoundedDistance(x, y, fw, fh, r)) * fade);
           });
}

std::shared_ptr<kx::Sprite> Shapes::Disc(int size) {
    auto& slot = cache_[{2, size, size, 0}];
    if (slot) return slot;
    // The + 1 below makes the drawn radius c - 1, leaving room for the soft edge inside the
    // texture. At size 100 the radius is 49 and alpha reaches 0 at 49.5.
    const float c = 0.5f * static_cast<float>(size);
    return slot = Paint(size, size,
                        [=](float x, float y) { return Color(1, 1, 1, Coverage(std::hypot(x - c, y - c) - c + 1)); });
}

std::shared_ptr<kx::Sprite> Shapes::Ring(int size, float thickness) {
    auto& slot = cache_[{3, size, size, static_cast<int>(thickness)}];
    if (slot) return slot;
    const float c = 0.5f * static_cast<float>(size);
    return slot = Paint(size, size, [=](float x, float y) {
               // The band is centred half a thickness inside radius c - 1. For size 100 and
               // thickness 10 the middle line is at 44, so the ring covers 39 to 49.
               const float d = std::hypot(x - c, y - c);
               return Color(1, 1, 1, Coverage(std::abs(d - (c - 1 - thickness * 0.5f)) - thickness * 0.5f));
           });
}

std::shared_ptr<kx::Sprite> Shapes::Star(int size) {
    auto& slot = cache_[{4, size, size, 0}];
    if (slot) return slot;
    const float c = 0.5f * static_cast<float>(size);
    Vector2 v[10];
    // Steps round by 36 degrees from straight up, switching between outer points and inner
    // notches. At size 104 c is 52, so the radii are 49 and 22.5.
    for (int i = 0; i < 10; ++i) {
        const float a = 3.14159265f * 0.5f + static_cast<float>(i) * 3.14159265f / 5.0f;
        const float r = (i % 2 == 0 ? 0.98f : 0.45f) * (c - 2);
        // The centre sits a little below the middle because a star reaches further up than down.
        v[i] = {c + r * std::cos(a), c * 0.94f + r * std::sin(a)};
    }
    return slot = Paint(size, size, [=](float x, float y) {
               // Slightly rounded tips: shrink the distance field by 1.5 pixels.
               return Color(1, 1, 1, Coverage(PolygonDistance({x, y}, v, 10) + 1.5f - 1.5f));
           });
}

std::shared_ptr<kx::Sprite> Shapes::Play(int size) {
    auto& slot = cache_[{8, size, size, 0}];
    if (slot) return slot;
    const float s = static_cast<float>(size);
    // Centred on its area, not on its corners, so it sits in a round badge.
    const Vector2 v[3] = {{s * 0.26f, s * 0.12f}, {s * 0.9f, s * 0.5f}, {s * 0.26f, s * 0.88f}};
    return slot = Paint(size, size, [&](float x, float y) {
               return Color(1, 1, 1, Coverage(PolygonDistance({x, y}, v, 3)));
           });
}

std::shared_ptr<kx::Sprite> Shapes::Coin(int size) {
    auto& slot = cache_[{5, size, size, 0}];
    if (slot) return slot;
    const float c = 0.5f * static_cast<float>(size);
    const Color rim = Hex(0xE89A12), face = Hex(0xFFD447), shine = Hex(0xFFF3B0), mark = Hex(0xF0AE1E);
    return slot = Paint(size, size, [=](float x, float y) {
               // Later tests paint over earlier ones: rim or face, then the upright bar, then the
               // glint at the upper left (y is up). Alpha is set last because each colour
               // assignment replaces it. At size 100 the face has radius 37 and the rim runs from
               // there to 49.
               const float d = std::hypot(x - c, y - c);
               Color col = d < c * 0.74f ? face : rim;
               if (d < c * 0.74f && std::abs(x - c) < c * 0.14f && std::abs(y - c) < c * 0.4f) col = mark;
               if (d < c * 0.74f && std::hypot(x - c * 0.72f, y - c * 1.3f) < c * 0.12f) col = shine;
               col.a = Coverage(d - c + 1);
               return col;
           });
}

std::shared_ptr<kx::Sprite> Shapes::Bullet(int w, int h) {
    auto& slot = cache_[{6, w, h, 0}];
    if (slot) return slot;
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    const Color brass = Hex(0xF2B33D), tip = Hex(0xC9743A), band = Hex(0xB9852A);
    return slot = Paint(w, h, [=](float x, float y) {
               // The case is measured as a box twice its height, so the box's upper rounded
               // corners fall above caseTop, where the head is drawn instead. Only the bottom
               // corners show as round.
               const float caseTop = fh * 0.55f;
               // Case: a rounded rectangle to caseTop; head: a half ellipse above it.
               const float dCase = RoundedDistance(x, y, fw, caseTop * 2, fw * 0.18f);
               // Scaled so that a length of 1 lies on the ellipse; the next line multiplies by
               // half the width to get roughly pixels, which Coverage expects.
               const float ex = (x - fw * 0.5f) / (fw * 0.5f - 1), ey = (y - caseTop) / (fh - caseTop - 1);
               const float dHead = y >= caseTop ? (std::hypot(ex, ey) - 1) * fw * 0.5f : 1e9f;
               Color col = y >= caseTop ? tip : brass;
               if (std::abs(y - caseTop * 0.25f) < fh * 0.04f) col = band;
               col.a = y < caseTop ? Coverage(dCase) : Coverage(dHead);
               return col;
           });
}

std::shared_ptr<kx::Texture> VerticalGradientTexture(Color bottom, Color top) {
    constexpr int h = 256;
    auto tex = std::make_shared<kx::Texture>(2, h);
    for (int y = 0; y < h; ++y) {
        const float t = (static_cast<float>(y) + 0.5f) / h;
        // t * t * (3 - 2 * t) flattens the blend near both ends, so the sky has no hard start or
        // stop: t 0.25 becomes about 0.16, while 0.5 stays 0.5.
        const Color c = glm::mix(bottom, top, t * t * (3 - 2 * t));
        tex->SetPixel(0, y, c);
        tex->SetPixel(1, y, c);
    }
    tex->Apply();
    return tex;
}

std::shared_ptr<kx::Sprite> VerticalGradient(Color bottom, Color top) {
    return kx::Sprite::Create(VerticalGradientTexture(bottom, top));
}

kx::RectTransform* Place(const char* name, kx::RectTransform* parent, Vector2 position, Vector2 size, Vector2 anchor) {
    kx::RectTransform* rt = kx::RectTransform::Create(name, parent);
    // With both anchors on one point, the size delta is the element's size.
    rt->SetAnchors(anchor, anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

kx::RectTransform* Fill(const char* name, kx::RectTransform* parent) {
    kx::RectTransform* rt = kx::RectTransform::Create(name, parent);
    // Anchors on the parent's opposite corners with a zero size delta make the element follow the
    // parent's size.
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
    return rt;
}

kx::Image* Picture(kx::RectTransform* rt, std::shared_ptr<kx::Sprite> sprite, Color color, bool catchesTaps) {
    auto* img = rt->gameObject().AddComponent<kx::Image>(std::move(sprite));
    img->SetColor(color);
    img->raycastTarget = catchesTaps;
    return img;
}

kx::Text* Label(kx::RectTransform* rt, const std::string& text, float size, Color color, kx::TextAnchor align,
                bool bold) {
    auto* t = rt->gameObject().AddComponent<kx::Text>(text);
    t->SetFontSize(size);
    t->SetColor(color);
    t->SetAlignment(align);
    t->SetWrap(false);
    if (bold) t->SetFontStyle(kx::Text::FontStyle::Bold);
    // Text often lies over a button, and it must not catch the tap meant for what is below.
    t->raycastTarget = false;
    return t;
}

kx::Text* ShadowedCaption(kx::RectTransform* parent, const std::string& text, float size, Color color) {
    kx::RectTransform* shadowRT = Fill("Shadow", parent);
    shadowRT->SetAnchoredPosition({0, -4});
    kx::Text* shadow = Label(shadowRT, text, size, Color(0, 0, 0, 0.22f), kx::TextAnchor::MiddleCenter, true);
    // Made after the shadow so that it is drawn over it. Both get the same size range, 27 to 50
    // for a size of 50, so they shrink alike.
    kx::Text* caption = Label(Fill("Caption", parent), text, size, color, kx::TextAnchor::MiddleCenter, true);
    // A longer text ("REPLAY", a long title) shrinks to its ribbon or button instead of running out.
    for (kx::Text* t : {shadow, caption}) t->SetBestFit(true, std::floor(size * 0.55f), size);
    auto* follow = parent->gameObject().AddComponent<CaptionShadow>();
    follow->caption = caption;
    follow->shadow = shadow;
    return caption;
}

TextLinkHandle* TermsLine(kx::RectTransform* rt, Color color, std::function<void(const std::string&)> onLink) {
    auto* text = rt->gameObject().AddComponent<kx::Text>(
        "By playing you accept our <link=\"terms\"><b><color=#5B4BE0>Terms of Use</color></b></link>\nand "
        "<link=\"privacy\"><b><color=#5B4BE0>Privacy Policy</color></b></link>.");
    text->SetFontSize(38);
    text->SetColor(color);
    text->SetAlignment(kx::TextAnchor::MiddleCenter);
    // The line break in the text sets the two lines, so wrapping stays off.
    text->SetWrap(false);
    text->SetLineSpacing(1.15f);
    auto* links = rt->gameObject().AddComponent<TextLinkHandle>();
    // Only the link's id is passed on. onLink must hold a function, since calling an empty
    // std::function throws.
    links->onLinkClick()->Add([open = std::move(onLink)](const std::string& id, const std::string&, int) { open(id); });
    return links;
}

MenuFocus* AddFocus(Shapes& shapes, kx::RectTransform* root) {
    kx::RectTransform* ring = Place("Focus", root, {0, 0}, {100, 100});
    Picture(ring, shapes.Rounded(200, 200, 60), Color(1, 1, 1, 0.4f));
    // Hidden at first; MenuFocus receives the ring below.
    ring->gameObject().SetActive(false);
    auto* focus = root->gameObject().AddComponent<MenuFocus>();
    focus->root = root;
    focus->ring = ring;
    return focus;
}

UIButton* MakeButton(Shapes& shapes, kx::RectTransform* parent, const char* name, Vector2 position, Vector2 size,
                     const std::string& caption, float fontSize, Style style, Vector2 anchor, kx::Text** captionOut) {
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    const float radius = std::min(size.y * 0.42f, 48.0f);
    // The root is 12 taller than the button so that it holds both offset layers. For a height of
    // 100 it spans -56 to 56, with the lip from -56 to 44 and the face from -44 to 56, which
    // leaves 12 units of lip showing.
    kx::RectTransform* root = Place(name, parent, position, size + Vector2(0, 12), anchor);
    // Fully transparent, yet the one picture here that catches taps, so the whole root responds.
    Picture(root, nullptr, Color(1, 1, 1, 0), true);  // the touch area

    kx::RectTransform* lip = Place("Lip", root, {0, -6}, size);
    Picture(lip, shapes.Rounded(w, h, radius), style.lip);
    kx::RectTransform* face = Place("Face", root, {0, 6}, size);
    kx::Image* faceImage = Picture(face, shapes.Rounded(w, h, radius), style.face);
    Picture(Fill("Gloss", face), shapes.Gloss(w, h, radius), Color(1, 1, 1, 0.28f));
    kx::Text* text = ShadowedCaption(face, caption, fontSize);
    if (captionOut != nullptr) *captionOut = text;

    auto* button = root->gameObject().AddComponent<UIButton>();
    button->targetGraphic = faceImage;
    button->colors.pressed = {0.88f, 0.88f, 0.92f, 1};
    button->colors.disabled = {0.92f, 0.92f, 0.95f, 1};
    // The face must stay first, because FaceOf returns element 0. The lip is listed too, so both
    // layers scale together.
    button->objectsToScale = {face, lip};
    return button;
}

kx::RectTransform* FaceOf(UIButton* button) {
    return button->objectsToScale.empty() ? nullptr : button->objectsToScale[0];
}

ModelStage MakeModelStage(const std::string& name, kx::Vector3 rigPosition, kx::Vector3 cameraOffset, int layer, int w,
                          int h, float depth) {
    ModelStage stage;
    stage.target = std::make_shared<kx::RenderTexture>(w, h);
    kx::GameObject* rig = kx::GameObject::Create(name + "Rig");
    rig->transform().SetPosition(rigPosition);
    stage.rig = &rig->transform();
    stage.camera = kx::GameObject::Create(name + "Camera")->AddComponent<kx::Camera>();
    // Parented before the local position is set, so cameraOffset is measured from the rig.
    stage.camera->transform().SetParent(stage.rig, false);
    stage.camera->transform().SetLocalPosition(cameraOffset);
    stage.camera->fieldOfView = 30;
    // One bit per layer, so layer 5 gives 32; layer must be from 0 to 31.
    stage.camera->cullingMask = 1u << layer;
    stage.camera->backgroundColor = Color(0, 0, 0, 0);
    stage.camera->targetTexture = stage.target;
    stage.camera->depth = depth;
    return stage;
}

void DrawWhileShown(const ModelStage& stage, std::initializer_list<kx::GameObject*> screens) {
    // One counter for all the screens: with two up it is 2, and closing one leaves 1, so the
    // camera keeps drawing.
    auto shown = std::make_shared<int>(0);
    for (kx::GameObject* screen : screens) {
        if (screen == nullptr) continue;
        auto* w = screen->AddComponent<StageWhileShown>();
        w->camera = stage.camera;
        w->shown = shown;
    }
    if (stage.camera != nullptr) stage.camera->SetEnabled(false);
}

}  // namespace kestrix::kit

/*
 * Builds a showcase screen of UI widgets in code: it paints its own sprites pixel by pixel, lays
 * out six cards on a canvas and registers the builder with the scene manager. Build first makes
 * sure there is an audio controller and a button manager, then sets up the camera with its stone
 * warning, then the canvas and cards. The card builders draw on one ShapeCache, so equal shapes
 * share a texture, and on small helpers that place, fill, colour and label rects. Taps reach the
 * widgets through onClick lambdas that capture plain component pointers, while GalleryDirector
 * replays the warning and the entry group from the clock.
 */
#include "app/scenes/UiGalleryScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app/scenes/SpriteArt.h"
#include "audio/AudioController.h"
#include "audio/synth/SoundBank.h"
#include "engine/core/Component.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/HexColor.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "profile/DataManager.h"
#include "ui/GiraNotif.h"
#include "ui/ImageAnimScript.h"
#include "ui/NodeScaleOpenScript.h"
#include "ui/TextLinkHandle.h"
#include "ui/UIAnimController.h"
#include "ui/UIButton.h"
#include "ui/UIButtonManager.h"
#include "ui/UIPopUpScript.h"
#include "ui/iPhoneXFix.h"

namespace kestrix {
namespace {

using kx::Color;
using kx::RectTransform;
using kx::Vector2;
using kx::Vector3;
using SoundType = UIButtonManager::ButtonSoundType;

using kx::Hex;

// ---- Procedural sprites: everything is drawn white (tinted by the Image) with a soft 1-pixel edge.

// Rounded rectangles made at the exact size they are shown (no stretched corners), shared by size.
class ShapeCache {
public:
    // The texture is painted on the first request for a size and the same sprite is handed out
    // afterwards. Callers share the result, so it must not be altered for one of them; colour
    // belongs on the Image.
    std::shared_ptr<kx::Sprite> Rounded(int w, int h, float radius) {
        // The key holds the radius cut to a whole number, as asked for and before it is limited
        // below. Radii 33.6 and 33.0 at the same size therefore share one sprite, whichever was
        // drawn first. The reference into the map stays valid while the pixels are painted, so the
        // final assignment fills this slot.
        auto& slot = rounded_[{w, h, static_cast<int>(radius)}];
        if (slot) return slot;
        auto tex = std::make_shared<kx::Texture>(w, h);
        // A corner cannot be rounder than half the shorter side. A 96 x 96 shape with radius 48
        // sits exactly at that limit and comes out as a circle.
        const float r = std::min(radius, 0.5f * static_cast<float>(std::min(w, h)));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Distances are measured from pixel centres, hence the half: pixel 0 is sampled at
                // 0.5. This keeps the left and right edges, and the top and bottom ones,
                // symmetrical.
                const float d = SpriteArt::RoundedDistance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f,
                                                           static_cast<float>(w), static_cast<float>(h), r);
                tex->SetPixel(x, y, {1, 1, 1, SpriteArt::Coverage(d)});
            }
        tex->Apply();
        return slot = kx::Sprite::Create(tex);
    }
    // The top half of a rounded rectangle fading out downwards: a glossy highlight.
    std::shared_ptr<kx::Sprite> Gloss(int w, int h, float radius) {
        // A separate map is needed because a gloss and a plain shape of the same size and radius
        // have equal keys but different pixels.
        auto& slot = gloss_[{w, h, static_cast<int>(radius)}];
        if (slot) return slot;
        auto tex = std::make_shared<kx::Texture>(w, h);
        const float r = std::min(radius, 0.5f * static_cast<float>(std::min(w, h)));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const float fy = (static_cast<float>(y) + 0.5f) / static_cast<float>(h);
                // Row 0 is the bottom. The fade is 0 up to 45% of the height and reaches 1 at 85%.
                // With h = 118, row 53 gives fy = 0.453 and a fade of about 0.01, while row 100
                // gives 0.852 and is clamped to 1.
                const float fade = std::clamp((fy - 0.45f) / 0.4f, 0.0f, 1.0f);
                const float d = SpriteArt::RoundedDistance(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f,
                                                           static_cast<float>(w), static_cast<float>(h), r);
                // Coverage is multiplied by the fade, so the highlight keeps the same rounded
                // outline as the shape beneath it and does not spill over its corners.
                tex->SetPixel(x, y, {1, 1, 1, SpriteArt::Coverage(d) * fade});
            }
        tex->Apply();
        return slot = kx::Sprite::Create(tex);
    }

private:
    std::map<std::tuple<int, int, int>, std::shared_ptr<kx::Sprite>> rounded_, gloss_;
};

std::shared_ptr<kx::Sprite> VerticalGradient(Color bottom, Color top) {
    constexpr int h = 256;
    auto tex = std::make_shared<kx::Texture>(2, h);
    for (int y = 0; y < h; ++y) {
        const float t = (static_cast<float>(y) + 0.5f) / h;
        // The smoothstep curve flattens the blend at both ends: t = 0.25 gives a mix of 0.156, t =
        // 0.5 gives 0.5. The gradient so eases into its end colours instead of changing at a
        // constant rate.
        const Color c = glm::mix(bottom, top, t * t * (3 - 2 * t));
        // Both columns get the same colour, so stretching the sprite sideways to any width leaves
        // the gradient unchanged.
        tex->SetPixel(0, y, c);
        tex->SetPixel(1, y, c);
    }
    tex->Apply();
    return kx::Sprite::Create(tex);
}

// Frame `i` of `n` of a coin turning about its vertical axis.
std::shared_ptr<kx::Sprite> CoinFrame(int i, int n) {
    constexpr int s = 128;
    auto tex = std::make_shared<kx::Texture>(s, s);
    // The cosine of the turn angle is the apparent width. With n = 16, frame 0 gives 1 (facing),
    // frame 4 about 0 (edge on) and frame 8 gives -1 (the back). Frame n would equal frame 0, so
    // the sequence loops without a repeated picture.
    const float turn = std::cos(static_cast<float>(i) / static_cast<float>(n) * 3.14159265f * 2.0f);
    // The width is kept at 10% or more, 5.6 pixels, which leaves an edge-on coin visible and keeps
    // the divisions by rx below away from zero.
    const float rx = std::max(std::abs(turn), 0.10f) * 56.0f, ry = 56.0f;
    const Color rim = Hex(0xD9911A), face = Hex(0xFFD447), shine = Hex(0xFFF3B0), mark = Hex(0xE8A820);
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x) {
            const float px = (static_cast<float>(x) + 0.5f - s * 0.5f), py = (static_cast<float>(y) + 0.5f - s * 0.5f);
            // Ellipse distance, roughly in pixels.
            const float e = std::hypot(px / rx, py / ry);
            // e is 1 on the outline, so e - 1 is negative inside. Multiplying by the smaller
            // radius turns it into a rough pixel distance that Coverage can soften. The face ends
            // at e = 0.78, leaving the outer 22% as rim.
            const float outer = (e - 1.0f) * std::min(rx, ry);
            const float inner = (e - 0.78f) * std::min(rx, ry);
            Color c = rim;
            if (inner < 0) c = face;
            if (inner < 0 && std::abs(px / rx + 0.35f) < 0.12f && py > -ry * 0.45f) c = shine;  // the glint
            // The later tests overwrite the earlier ones. Requiring turn > 0.3 shows the central
            // mark on the front side alone: of 16 frames, those are 0 to 3 and 13 to 15.
            if (inner < 0 && turn > 0.3f && std::abs(px / rx) < 0.16f && std::abs(py) < ry * 0.42f) c = mark;
            c.a = SpriteArt::Coverage(outer);
            tex->SetPixel(x, y, c);
        }
    tex->Apply();
    return kx::Sprite::Create(tex);
}

// ---- Building blocks.

RectTransform* Place(const char* name, RectTransform* parent, Vector2 position, Vector2 size,
                     Vector2 anchor = {0.5f, 0.5f}) {
    // Both anchors are the same point, so the size delta is the rect's actual size and the
    // position is an offset from that point of the parent. With the default anchor, {0, 0} means
    // the middle of the parent.
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->SetAnchors(anchor, anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

// The anchors sit on opposite corners and the size delta is zero, so the rect takes its parent's
// size.
RectTransform* Fill(const char* name, RectTransform* parent) {
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
    return rt;
}

// Pictures ignore the pointer unless asked otherwise, which keeps decoration from swallowing taps
// meant for a button or panel behind it.
kx::Image* Picture(RectTransform* rt, std::shared_ptr<kx::Sprite> sprite, Color color, bool catchesTaps = false) {
    auto* img = rt->gameObject().AddComponent<kx::Image>(std::move(sprite));
    img->SetColor(color);
    img->raycastTarget = catchesTaps;
    return img;
}

kx::Text* Label(RectTransform* rt, const std::string& text, float size, Color color,
                kx::TextAnchor align = kx::TextAnchor::MiddleCenter, bool bold = false) {
    auto* t = rt->gameObject().AddComponent<kx::Text>(text);
    t->SetFontSize(size);
    t->SetColor(color);
    t->SetAlignment(align);
    t->SetWrap(false);
    if (bold) t->SetFontStyle(kx::Text::FontStyle::Bold);
    // The text lies over the face of a button, so it must let the pointer through to the touch
    // area.
    t->raycastTarget = false;
    return t;
}

// A caption with a soft drop shadow, filling `parent`.
kx::Text* ShadowedCaption(RectTransform* parent, const std::string& text, float size) {
    // The shadow is created before the caption so that it lies under it. Just the caption is
    // returned: changing its text later would leave the shadow with the old words.
    RectTransform* shadow = Fill("Shadow", parent);
    shadow->SetAnchoredPosition({0, -4});
    Label(shadow, text, size, Color(0, 0, 0, 0.22f), kx::TextAnchor::MiddleCenter, true);
    return Label(Fill("Caption", parent), text, size, Color(1, 1, 1, 1), kx::TextAnchor::MiddleCenter, true);
}

struct Style {
    Color face;
    Color lip;
};
const Style kGreen{Hex(0x4CD964), Hex(0x2BA84A)};
const Style kOrange{Hex(0xFFB01F), Hex(0xDB8400)};
const Style kBlue{Hex(0x3D9BFF), Hex(0x2A70D0)};
const Style kPink{Hex(0xFF5C8A), Hex(0xD63A68)};
const Style kGrey{Hex(0xC3C7DD), Hex(0x9DA2C0)};

// A chunky casual-game button: a darker lip under a glossy face with a white caption. The face and
// the lip are the graphics that shrink; the face takes the tint of the button's states.
UIButton* MakeButton(ShapeCache& shapes, RectTransform* parent, const char* name, Vector2 position, Vector2 size,
                     const std::string& caption, float fontSize, Style style, Vector2 anchor = {0.5f, 0.5f}) {
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    // Corners take 42% of the height up to 44 pixels: a height of 80 gives 33.6, while 118 would
    // give 49.56 and is cut to 44.
    const float radius = std::min(size.y * 0.42f, 44.0f);
    // The root is 12 taller than the face because the face is moved up 6 and the lip down 6. For a
    // height of 118 the root is 130, which covers both pieces exactly.
    RectTransform* root = Place(name, parent, position, size + Vector2(0, 12), anchor);
    // This image is fully transparent but takes the pointer. The root is not in objectsToScale, so
    // shrinking the face and lip does not pull the touch area out from under a finger near the
    // edge.
    Picture(root, nullptr, Color(1, 1, 1, 0), true);  // the touch area

    RectTransform* lip = Place("Lip", root, {0, -6}, size);
    Picture(lip, shapes.Rounded(w, h, radius), style.lip);
    RectTransform* face = Place("Face", root, {0, 6}, size);
    kx::Image* faceImage = Picture(face, shapes.Rounded(w, h, radius), style.face);
    // The gloss and caption are children of the face and so move and scale with it, without being
    // listed as objects to scale.
    Picture(Fill("Gloss", face), shapes.Gloss(w, h, radius), Color(1, 1, 1, 0.28f));
    ShadowedCaption(face, caption, fontSize);

    auto* button = root->gameObject().AddComponent<UIButton>();
    button->targetGraphic = faceImage;
    button->colors.pressed = {0.88f, 0.88f, 0.92f, 1};
    button->colors.disabled = {0.92f, 0.92f, 0.95f, 1};
    button->objectsToScale = {face, lip};
    return button;
}

// `min` is the lower left corner measured from the lower left of the root. The card is placed by
// its centre: {30, 1060} with size {1020, 370} gives {540, 1245}. Children with the default anchor
// then count from the card's middle.
RectTransform* Card(ShapeCache& shapes, RectTransform* root, const char* name, const char* title, Vector2 min,
                    Vector2 size) {
    const Vector2 centre = min + size * 0.5f;
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    // The shadow is a sibling made before the card, 10 lower, so it stays behind it. As it is not
    // a child, moving the card alone would leave the shadow where it was.
    Picture(Place("Shadow", root, centre + Vector2(0, -10), size, {0, 0}), shapes.Rounded(w, h, 40),
            Color(0.10f, 0.05f, 0.30f, 0.28f));
    RectTransform* card = Place(name, root, centre, size, {0, 0});
    // The card body takes the pointer, so a tap beside a button ends here instead of passing
    // through to what lies behind.
    Picture(card, shapes.Rounded(w, h, 40), Hex(0xFFFFFF, 0.97f), true);
    Picture(Place("Accent", card, {34, -46}, {14, 38}, {0, 1}), shapes.Rounded(14, 38, 7), Hex(0x7C6CF2));
    // The pivot is moved to the left edge, so x = 56 is where the title starts, whatever its
    // width. The accent bar spans 27 to 41, which leaves a gap of 15.
    Label(Place("Title", card, {56, -46}, {size.x - 90, 60}, {0, 1}), title, 40, Hex(0x33385E),
          kx::TextAnchor::MiddleLeft, true)
        ->rectTransform()
        ->SetPivot({0, 0.5f});
    return card;
}

kx::Text* Note(RectTransform* parent, Vector2 position, Vector2 size, const std::string& text, float fontSize = 28,
               Vector2 anchor = {0.5f, 0.5f}) {
    // The label is returned so that a caller can keep it as a status line and rewrite it from a
    // tap handler.
    return Label(Place("Note", parent, position, size, anchor), text, fontSize, Hex(0x8A8FB3));
}

// ---- What plays by itself: the stone warning comes and goes, the entry group replays.

class GalleryDirector : public kx::Component {
public:
    // Both pointers are borrowed and may stay null, in which case that part of the show is
    // skipped. Build sets the warning and BuildEntryCard sets the entry group.
    GiraNotif* warning = nullptr;
    UIAnimController* entry = nullptr;

protected:
    void Update() override {
        const float t = kx::Time::time();
        // A warning every 4 s over a new spot; the stone "lands" 3.2 s after each.
        constexpr float kPeriod = 4.0f;
        // Time is cut into numbered cycles: 0.4 s starts cycle 0 and 4.4 s starts cycle 1.
        // Comparing the number with the last one played gives one Appear per cycle at any frame
        // rate, and after a long hitch just the current cycle is played, not the missed ones.
        const int cycle = static_cast<int>(std::floor((t - 0.4f) / kPeriod));
        if (warning != nullptr && t >= 0.4f && cycle != warned_) {
            static constexpr float kSpots[] = {0.22f, 0.74f, 0.5f, 0.12f, 0.88f};
            // The spots are taken in turn and start over after five, that is every 20 s. The cast
            // is sound because t >= 0.4 keeps the cycle from being negative.
            warning->Appear(kSpots[static_cast<std::size_t>(cycle) % std::size(kSpots)]);
            warned_ = cycle;
            gone_ = false;
        }
        // The end is counted from the cycle that was shown: cycle 0 ends at 3.6 s, 0.8 s before
        // the next begins. gone_ limits this to one Disappear per Appear.
        if (warning != nullptr && !gone_ && warned_ >= 0 && t >= 0.4f + static_cast<float>(warned_) * kPeriod + 3.2f) {
            warning->Disappear();
            gone_ = true;
        }
        // Rounds last 7 s. replayed_ starts at 0, so round 0 triggers nothing here and is left to
        // the group's own autoPlay; the first replay comes at 7 s.
        const int round = static_cast<int>(std::floor(t / 7.0f));
        if (entry != nullptr && round > replayed_) {
            entry->PlayTag(AnimNodeTag::Start);
            replayed_ = round;
        }
    }

private:
    // -1 stands for no warning so far. Together with gone_ starting as true, it prevents a
    // Disappear before the first Appear.
    int warned_ = -1;
    bool gone_ = true;
    int replayed_ = 0;
};

// ---- The scene.

void BuildButtonsCard(ShapeCache& shapes, RectTransform* root) {
    RectTransform* card = Card(shapes, root, "Buttons", "Buttons", {30, 1060}, {1020, 370});
    // The status line is made before the buttons because their handlers capture its pointer.
    kx::Text* status =
        Note(card, {0, 34}, {960, 40}, "tap, hold, slide off - every button feels the same", 28, {0.5f, 0});

    struct Entry {
        const char* name;
        const char* caption;
        const char* note;
        Style style;
        SoundType sound;
    };
    const Entry entries[] = {
        {"Play", "PLAY", "pulsing - play cue", kGreen, SoundType::BtnPlay},
        {"Buy", "BUY 250", "buy cue", kOrange, SoundType::BtnBuy},
        {"Ok", "OK", "click", kBlue, SoundType::BtnNormal},
        {"Locked", "LOCKED", "disabled - shakes", kGrey, SoundType::BtnNormal},
    };
    for (int i = 0; i < 4; ++i) {
        const Entry& s = entries[i];
        // Centres fall at 142, 387, 632 and 877. With buttons 220 wide that leaves gaps of 25 and
        // margins of 32 and 33 in a card 1020 wide.
        const float x = 142.0f + static_cast<float>(i) * 245.0f;
        UIButton* b =
            MakeButton(shapes, card, s.name, {x, 205}, {220, 118}, s.caption, i == 1 ? 40 : 46, s.style, {0, 0});
        b->soundType = s.sound;
        Note(card, {x, 112}, {240, 36}, s.note, 26, {0, 0});
        // The handler outlives the local table, so it carries its own copy of the caption.
        const std::string what = s.caption;
        b->onClick.Add([status, what, i] {
            // Buy and play buttons are silent in the manager: their screens play their own cue.
            AudioController* ac = AudioController::instance();
            // The controller is looked up at tap time and may be null, in which case the tap still
            // updates the status line.
            if (ac != nullptr && i == 0) ac->PlayPlayBtn();
            if (ac != nullptr && i == 1) ac->PlayBuyBtn();
            status->SetText(what + " tapped");
        });
        if (i == 0) b->autoAnim = true;
        // A disabled button would normally give no response. The two flags turn the animation and
        // sound back on for it, so a tap on LOCKED is still answered.
        if (i == 3) {
            b->SetInteractable(false);
            b->animIfDisabled = true;
            b->audioIfDisabled = true;
        }
    }
}

void BuildPopUpCard(ShapeCache& shapes, RectTransform* root) {
    RectTransform* card = Card(shapes, root, "PopUpCard", "Pop-up panel", {30, 655}, {500, 390});
    RectTransform* area = Place("Area", card, {0, -38}, {500, 300});

    // SHOW sits at the same spot as the larger panel, so the open panel hides it and closing the
    // panel uncovers it.
    UIButton* show = MakeButton(shapes, area, "Show", {0, 0}, {280, 104}, "SHOW", 44, kBlue);

    // The panel: a shadow, a lavender body and a purple header, three stars that pop in.
    RectTransform* panel = Place("Panel", area, {0, 0}, {420, 270});
    Picture(Place("Shadow", panel, {0, -8}, {420, 270}), shapes.Rounded(420, 270, 34), Color(0.1f, 0.05f, 0.3f, 0.3f));
    // The body takes the pointer, which keeps taps on the open panel from reaching SHOW behind it.
    Picture(Fill("Body", panel), shapes.Rounded(420, 270, 34), Hex(0xF2EFFF), true);
    RectTransform* header = Place("Header", panel, {0, 100}, {420, 70});
    Picture(header, shapes.Rounded(420, 70, 34), Hex(0x7C6CF2));
    Label(Fill("Title", header), "LEVEL COMPLETE", 34, Color(1, 1, 1, 1), kx::TextAnchor::MiddleCenter, true);
    RectTransform* stars = Place("Stars", panel, {0, 22}, {300, 80});
    Label(Fill("Glyphs", stars), "\u2605 \u2605 \u2605", 66, Hex(0xFFC21F), kx::TextAnchor::MiddleCenter, true);
    stars->gameObject().AddComponent<NodeScaleOpenScript>()->openScale = {0.3f, 0.3f, 0.3f};

    // The panel and the stars each have their own opening script and start scale, 0.6 and 0.3, so
    // the stars grow on their own inside the growing panel. OutBack runs a little past full size
    // before it settles.
    auto* pop = panel->gameObject().AddComponent<UIPopUpScript>();
    pop->withSound = true;
    pop->openScale = {0.6f, 0.6f, 0.6f};
    pop->openSpeed = 0.35f;
    pop->ease = kx::Ease::OutBack;

    UIButton* go = MakeButton(shapes, panel, "Continue", {-38, -78}, {250, 80}, "CONTINUE", 34, kGreen);
    go->soundType = SoundType::BtnPlay;
    // The BtnPlay type is silent in the manager, so this handler plays the sound itself before
    // closing. The pink button keeps the default sound type and just closes.
    go->onClick.Add([pop] {
        pop->BtnSound();
        pop->CloseNode();
    });
    UIButton* close = MakeButton(shapes, panel, "Close", {158, -78}, {80, 80}, "\u2715", 40, kPink);
    close->onClick.Add([pop] { pop->CloseNode(); });
    // Reopening means activating the panel object and nothing more; the opening scripts attached
    // to it are relied on to play again.
    show->onClick.Add([panel] { panel->gameObject().SetActive(true); });
}

void BuildEntryCard(ShapeCache& shapes, RectTransform* root, GalleryDirector& director) {
    RectTransform* card = Card(shapes, root, "EntryCard", "Entry animation", {550, 655}, {500, 390});
    auto* anim = card->gameObject().AddComponent<UIAnimController>();
    // The group is filled completely before it is pushed, because the push copies it. Nodes added
    // to this local afterwards would not reach the controller.
    AnimNode group;
    group.autoPlay = true;
    group.tag = AnimNodeTag::Start;
    const char* glyphs[] = {"\u2605", "\u2665", "\u25C6", "\u25CF"};
    const Color colours[] = {Hex(0xFFC21F), Hex(0xFF5C8A), Hex(0x2CC6B5), Hex(0x7C6CF2)};
    for (int i = 0; i < 4; ++i) {
        // Icons rest at x = -165, -55, 55 and 165. This resting place must be set as the target,
        // since FromOffset describes the start relative to it.
        RectTransform* icon = Place("Icon", card, {-165.0f + static_cast<float>(i) * 110.0f, 40}, {96, 96});
        Picture(icon, shapes.Rounded(96, 96, 48), colours[i]);
        Picture(Fill("Gloss", icon), shapes.Gloss(96, 96, 48), Color(1, 1, 1, 0.3f));
        Label(Fill("Glyph", icon), glyphs[i], 50, Color(1, 1, 1, 1), kx::TextAnchor::MiddleCenter, true);
        UINode n;
        n.node = icon;
        n.type = AnimType::FromOffset;
        // The card's centre is at x = 800, so the leftmost icon rests at 635 and starts at 1195.
        // Its left edge is then at 1147, outside the canvas width of 1080.
        n.offsetPos = {560, 0};  // in from beyond the right edge of the screen
        n.speed = 0.6f;
        // Delays of 0, 0.07, 0.14 and 0.21 s make the icons follow one another; the ribbon comes
        // last at 0.3 s.
        n.delay = 0.07f * static_cast<float>(i);
        n.ease = kx::Ease::OutBack;
        group.nodes.push_back(n);
    }
    RectTransform* ribbon = Place("Ribbon", card, {0, -56}, {380, 44});
    Label(Fill("Text", ribbon), "slides in from where it rests", 26, Hex(0x8A8FB3));
    UINode r;
    r.node = ribbon;
    r.type = AnimType::FromOffset;
    r.offsetPos = {-60, 0};
    r.speed = 0.6f;
    r.delay = 0.3f;
    r.ease = kx::Ease::OutCubic;
    group.nodes.push_back(r);
    anim->AnimNodes.push_back(group);

    UIButton* replay = MakeButton(shapes, card, "Replay", {0, -132}, {230, 84}, "REPLAY", 36, kOrange);
    replay->onClick.Add([anim] { anim->PlayTag(AnimNodeTag::Start); });
    // Handing the controller to the director makes the timed replay use the same PlayTag call as
    // the button.
    director.entry = anim;
}

void BuildFrameCard(ShapeCache& shapes, RectTransform* root) {
    RectTransform* card = Card(shapes, root, "FrameCard", "Frame animation", {30, 245}, {500, 390});
    std::vector<std::shared_ptr<kx::Sprite>> frames;
    constexpr int kFrames = 16;
    // The frames are drawn once. Each coin copies the list of shared pointers, not the textures.
    for (int i = 0; i < kFrames; ++i) frames.push_back(CoinFrame(i, kFrames));
    const char* notes[] = {"frame 1", "random", "random"};
    for (int i = 0; i < 3; ++i) {
        const float x = -140.0f + static_cast<float>(i) * 140.0f;
        RectTransform* coin = Place("Coin", card, {x, 20}, {120, 120});
        auto* img = Picture(coin, frames[0], Color(1, 1, 1, 1));
        auto* a = coin->gameObject().AddComponent<ImageAnimScript>();
        a->type = ImageAnimScript::Type::Image;
        a->mainImg = img;
        a->animSprites = frames;
        a->animSpeed = 0.045f;
        a->animDelay = 0.35f;
        // The first coin starts from frame 1 and the other two at random, matching the notes, so
        // the three do not spin in step.
        a->randomSpr = i > 0;
        Note(card, {x, -70}, {150, 34}, notes[i], 24);
    }
    Note(card, {0, 40}, {460, 36}, "real time: runs while paused", 26, {0.5f, 0});
}

// One phone: a frame, its screen, the notch, and a top bar and play pill that the layout moves.
RectTransform* Phone(ShapeCache& shapes, RectTransform* parent, Vector2 position, Vector2 size, iPhoneXFix& fix,
                     bool notch) {
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    RectTransform* frame = Place("Phone", parent, position, size);
    Picture(frame, shapes.Rounded(w, h, 28), Hex(0x2E3152));
    // The screen is 14 smaller than the frame both ways, which leaves a border of 7 on each side.
    RectTransform* screen = Place("Screen", frame, {0, 0}, size - Vector2(14, 14));
    Picture(screen, shapes.Rounded(w - 14, h - 14, 22), Hex(0xDCE3FF));
    if (notch) Picture(Place("Notch", screen, {0, -6}, {56, 16}, {0.5f, 1}), shapes.Rounded(56, 16, 8), Hex(0x2E3152));
    // At -18 the bar covers 7 to 29 below the top of the screen and overlaps the notch, which
    // reaches down to 14.
    RectTransform* bar = Place("Bar", screen, {0, -18}, {size.x - 40, 22}, {0.5f, 1});
    Picture(bar, shapes.Rounded(w - 40, 22, 11), Hex(0xFFC21F));
    RectTransform* play = Place("PlayPill", screen, {0, 26}, {size.x - 50, 30}, {0.5f, 0});
    Picture(play, shapes.Rounded(w - 50, 30, 15), Hex(0x4CD964));
    // Record both layouts as a designer would: the bar clears the notch on tall screens.
    fix.objects.push_back({bar});
    fix.objects.push_back({play});
    // The order matters: each save records where the listed objects are at that moment. They must
    // be in the list first, and be moved between the two saves. At -40 the bar covers 29 to 51 and
    // clears the notch. Both objects are left in their tall positions until a layout is applied.
    fix.SaveForNormal();
    bar->SetAnchoredPosition({0, -40});
    play->SetAnchoredPosition({0, 44});
    fix.SaveForIphoneX();
    return frame;
}

// Puts its phone in the tall layout once every layout has been applied at Start.
class ForceTall : public kx::Component {
public:
    iPhoneXFix* fix = nullptr;

protected:
    void Update() override {
        // Runs on the first Update and then switches itself off, so the tall layout is forced once
        // and not on every frame.
        if (fix != nullptr) fix->ShowForIphoneX();
        SetEnabled(false);
    }
};

void BuildLayoutCard(ShapeCache& shapes, RectTransform* root) {
    RectTransform* card = Card(shapes, root, "LayoutCard", "Tall-screen layout", {550, 245}, {500, 390});
    // Each phone needs its own iPhoneXFix, as the component keeps one list of objects. This one
    // lives on the card and is the one SWITCH controls.
    auto* liveFix = card->gameObject().AddComponent<iPhoneXFix>();
    Phone(shapes, card, {-150, -15}, {120, 212}, *liveFix, true);
    Note(card, {-150, -141}, {160, 30}, "this screen", 24);

    // A tall phone always shows the tall layout, whatever this window is.
    RectTransform* tallHolder = Place("TallPhone", card, {0, 0}, {1, 1});
    // The holder is a 1 x 1 rect at the card's centre, so the phone's position inside it reads as
    // if it were given from the card itself.
    auto* tallFix = tallHolder->gameObject().AddComponent<iPhoneXFix>();
    Phone(shapes, tallHolder, {-10, -15}, {112, 244}, *tallFix, true);
    tallHolder->gameObject().AddComponent<ForceTall>()->fix = tallFix;
    Note(card, {-10, -157}, {140, 30}, "tall (9:19.5)", 24);

    char aspect[64];
    std::snprintf(aspect, sizeof aspect, "aspect %.2f", static_cast<double>(iPhoneXFix::ScreenAspect()));
    kx::Text* info = Note(card, {142, 50}, {190, 80}, std::string(aspect) + "\nordinary", 26);
    info->SetWrap(true);
    UIButton* flip = MakeButton(shapes, card, "Switch", {142, -50}, {170, 84}, "SWITCH", 32, kBlue);
    // The flag is shared so that the handler can change it without being mutable, and copies of
    // the handler would agree on it. It starts false, so the first tap forces the tall layout.
    auto tall = std::make_shared<bool>(false);
    flip->onClick.Add([liveFix, info, tall, aspectText = std::string(aspect)] {
        *tall = !*tall;
        if (*tall)
            liveFix->ShowForIphoneX();
        else
            liveFix->ShowForNormal();
        info->SetText(aspectText + (*tall ? "\ntall (forced)" : "\nordinary"));
    });
}

void BuildLinksCard(ShapeCache& shapes, RectTransform* root) {
    RectTransform* card = Card(shapes, root, "LinksCard", "Rich text links", {30, 30}, {1020, 195});
    kx::Text* status = Note(card, {0, 32}, {960, 36}, "tap a link", 26, {0.5f, 0});
    RectTransform* line = Place("Terms", card, {0, -4}, {960, 60});
    // The text is added directly, not through Label, because Label turns off raycasts and taps
    // would then miss the links.
    auto* text = line->gameObject().AddComponent<kx::Text>(
        "Accept the <link=\"terms\"><b><color=#3D7BFF>Terms of Use</color></b></link> and the "
        "<link=\"privacy\"><b><color=#3D7BFF>Privacy Policy</color></b></link> to play.");
    text->SetFontSize(34);
    text->SetColor(Hex(0x4A4F75));
    text->SetAlignment(kx::TextAnchor::MiddleCenter);
    text->SetWrap(false);
    auto* links = line->gameObject().AddComponent<TextLinkHandle>();
    // The handler receives the id written in the link tag, such as "terms", apart from the words
    // shown, so the wording can change without affecting code that tests the id.
    links->onLinkClick()->Add([status](const std::string& id, const std::string& shown, int index) {
        status->SetText("link " + std::to_string(index) + " \"" + id + "\": " + shown);
    });
}

void Build(kx::Scene&) {
    // Sound: the controller of the game when there is one, else our own with the synthesised cues.
    AudioController* ac = AudioController::instance();
    if (ac == nullptr) {
        // A profile placed here is adopted as is (no start-up): the gallery only reads the mute switches.
        if (kx::FindObjectOfType<DataManager>() == nullptr)
            kx::GameObject::Create("DataManager")->AddComponent<DataManager>();
        // The controller is created after the DataManager exists, and its clips are loaded before
        // any button can ask for a sound.
        ac = AudioController::Create();
        ac->LoadClips(SoundBank::Shared());
    }
    kx::GameObject::Create("UIButtonManager")->AddComponent<UIButtonManager>();

    // The 3D view shows through the top strip of the canvas, where the stone warning drops in.
    auto* cam = kx::GameObject::Create("Main Camera")->AddComponent<kx::Camera>();
    cam->fieldOfView = 60;
    cam->backgroundColor = Hex(0x2A2A6E);
    // A dusk sky behind the strip, 20 units out, meeting the canvas background at the strip's foot.
    auto* sky = kx::GameObject::Create("Sky", &cam->transform())
                    ->AddComponent<kx::SpriteRenderer>(VerticalGradient(Hex(0x5A48D0), Hex(0x1B1845)));
    // With a 60 degree view the visible half height at 20 units is 11.55. The sprite is 4.48 tall
    // and spans 7.36 to 11.84, so it passes the top of the view. Its foot lands near canvas height
    // 1572, just behind the background's edge at 1580. Changing the field of view or the distance
    // breaks this match.
    sky->transform().SetLocalPosition({0, 9.6f, 20});
    sky->transform().SetLocalScale({800, 1.75f, 1});  // the sprite is 0.02 x 2.56 units
    auto* warning = cam->gameObject().AddComponent<GiraNotif>();
    auto* icon = kx::GameObject::Create("Warning", &cam->transform())
                     ->AddComponent<kx::SpriteRenderer>(SpriteArt::WarningMarker());
    icon->transform().SetLocalPosition({0, 100, 7});  // out of view until the first warning
    auto* edge =
        kx::GameObject::Create("Edge", &cam->transform())->AddComponent<kx::SpriteRenderer>(SpriteArt::WarningEdge());
    edge->transform().SetLocalScale({32, 0.7f, 1});  // 1.3 x 0.22 units over the marker
    edge->transform().SetLocalPosition({0, 100, 7});
    warning->icon = icon;
    warning->line = edge;
    warning->fromColor = SpriteArt::kWarningFrom;
    warning->toColor = SpriteArt::kWarningTo;

    kx::Canvas* canvas = kx::Canvas::Create("Canvas");
    RectTransform* root = canvas->gameObject().GetComponent<RectTransform>();
    // The cache lasts for this call alone. Sprites are held by shared pointers, so the images keep
    // theirs after it is gone.
    ShapeCache shapes;

    // The background covers heights 0 to 1580. The remaining 340 of a 1920 canvas stay uncovered,
    // and the 3D view shows there.
    RectTransform* bg = Place("Background", root, {540, 790}, {1080, 1580}, {0, 0});
    Picture(bg, VerticalGradient(Hex(0x33B5E8), Hex(0x6A55E0)), Color(1, 1, 1, 1));
    Label(Place("Strip", root, {40, 1596}, {600, 40}, {0, 0}), "STONE WARNING - drops in above the stone", 26,
          Color(1, 1, 1, 0.55f), kx::TextAnchor::MiddleLeft)
        ->rectTransform()
        ->SetPivot({0, 0.5f});
    Label(Place("Title", root, {540, 1505}, {1000, 100}, {0, 0}), "UI Gallery", 82, Color(1, 1, 1, 1),
          kx::TextAnchor::MiddleCenter, true);

    // The director must exist before the entry card is built, because that builder stores its
    // controller in it.
    auto* director = canvas->gameObject().AddComponent<GalleryDirector>();
    director->warning = warning;
    BuildButtonsCard(shapes, root);
    BuildPopUpCard(shapes, root);
    BuildEntryCard(shapes, root, *director);
    BuildFrameCard(shapes, root);
    BuildLayoutCard(shapes, root);
    BuildLinksCard(shapes, root);
}

}  // namespace

void RegisterUiGalleryScene() {
    // Registering stores the function; no object is created until the scene manager calls it.
    kx::SceneManager::Register(kUiGallerySceneIndex, std::string(kUiGallerySceneName), &Build);
}

}  // namespace kestrix

/*
 * Builds a plain test screen for the engine's own UI parts: buttons, images, a radial fill,
 * wrapped text and tappable links. Build paints two white sprites once, tints them for buttons,
 * stars and ring, and wires taps to a shared status label through lambdas. Button feel and the
 * endless ring run on tweens, separately from the click handlers. The status label has to be
 * created before the handlers that capture it.
 */
#include "app/scenes/UiTestScene.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace kestrix {
namespace {

using kx::Color;
using kx::RectTransform;
using kx::Vector2;

// A white shape with a soft edge one pixel wide: a disc (radius = half the size) or a rounded
// rectangle with corner radius `corner` pixels.
std::shared_ptr<kx::Sprite> Shape(int w, int h, float corner) {
    auto tex = std::make_shared<kx::Texture>(w, h, kx::TextureFormat::RGBA32);
    // Limiting the radius to half the shorter side also keeps the clamps below valid, since their
    // lower bound r must not exceed w - r or h - r.
    const float r = std::min(corner, 0.5f * static_cast<float>(std::min(w, h)));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            // Each pixel is measured against the nearest point of an inner rectangle set in by r.
            // Along the middle px equals cx and the distance is 0; near a corner it is the
            // distance to that corner's circle centre. For a 128 x 128 disc with r = 64 the inner
            // rectangle shrinks to the centre point.
            const float cx = std::clamp(px, r, static_cast<float>(w) - r);
            const float cy = std::clamp(py, r, static_cast<float>(h) - r);
            const float d = std::hypot(px - cx, py - cy);
            // Alpha is 1 up to r - 0.5, one half at r and 0 from r + 0.5 on. Pixel (0, 0) with r =
            // 30 is about 41.7 from its corner centre and so is clear.
            tex->SetPixel(x, y, {1, 1, 1, std::clamp(r - d + 0.5f, 0.0f, 1.0f)});
        }
    tex->Apply();
    return kx::Sprite::Create(tex);
}

// The anchor serves as both corners, so `size` is the real size and `position` counts from that
// point of the parent: {0.5f, 1} with y = -170 is 170 below the top centre.
RectTransform* Place(const char* name, RectTransform* parent, Vector2 anchor, Vector2 position, Vector2 size) {
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->SetAnchors(anchor, anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

// Wrapping and raycasts are left at the component's defaults. Callers that want something else set
// it on the returned text.
kx::Text* Label(RectTransform* rt, const char* text, float size, Color color, kx::TextAnchor align) {
    auto* t = rt->gameObject().AddComponent<kx::Text>(text);
    t->SetFontSize(size);
    t->SetColor(color);
    t->SetAlignment(align);
    return t;
}

// Shrinks while held, springs back with an overshoot when let go.
void AddPressFeel(kx::GameObject& button) {
    auto* trigger = button.AddComponent<kx::EventTrigger>();
    kx::Transform* tr = &button.transform();
    trigger->AddListener(kx::EventTriggerType::PointerDown, [tr](const kx::PointerEventData&) {
        // The running tween is stopped first, or a quick tap would leave the shrink and the spring
        // pulling at the same scale.
        kx::Tween::Kill(*tr);
        kx::Tween::Scale(*tr, 0.9f, 0.1f);
    });
    trigger->AddListener(kx::EventTriggerType::PointerUp, [tr](const kx::PointerEventData&) {
        kx::Tween::Kill(*tr);
        // OutElastic swings past 1.0 and back before it settles, so the release takes 0.6 s
        // against 0.1 s for the press.
        kx::Tween::Scale(*tr, 1.0f, 0.6f).SetEase(kx::Ease::OutElastic);
    });
}

kx::Button* MakeButton(RectTransform* parent, const std::shared_ptr<kx::Sprite>& shape, const char* name,
                       const char* caption, float y, Color color) {
    // The shape is 256 x 68 and is shown at 640 x 170, 2.5 times larger both ways, so the corners
    // stay circular. Another aspect ratio would stretch them.
    RectTransform* rt = Place(name, parent, {0.5f, 0.5f}, {0, y}, {640, 170});
    auto* image = rt->gameObject().AddComponent<kx::Image>(shape);
    image->SetColor(color);
    auto* button = rt->gameObject().AddComponent<kx::Button>();
    AddPressFeel(rt->gameObject());
    RectTransform* text = RectTransform::Create("Label", rt);
    text->SetAnchors({0, 0}, {1, 1});
    text->SetSizeDelta({0, 0});
    Label(text, caption, 72, Color(1), kx::TextAnchor::MiddleCenter)->SetFontStyle(kx::Text::FontStyle::Bold);
    return button;
}

// The loading ring fills clockwise from the top, over and over.
void RunRing(kx::Image* ring) {
    // Each lap starts from empty, fills over 2.5 s and, on completion, calls this function again
    // for the next. Nothing here ends the loop. The tween is given the ring as its target and the
    // lambdas hold its plain pointer, so the ring must exist while it runs.
    ring->SetFillAmount(0);
    kx::Tween::To(
        *ring, [ring] { return ring->fillAmount(); }, [ring](float v) { ring->SetFillAmount(v); }, 1.0f, 2.5f)
        .SetEase(kx::Ease::InOutSine)
        .OnComplete([ring] { RunRing(ring); });
}

void Build(kx::Scene&) {
    kx::Canvas* canvas = kx::Canvas::Create("Canvas");
    RectTransform* root = canvas->gameObject().GetComponent<RectTransform>();
    // Both sprites are shared: the rounded one by three buttons, the disc by the stars and both
    // layers of the ring.
    const auto rounded = Shape(256, 68, 30);
    const auto disc = Shape(128, 128, 64);

    RectTransform* bg = RectTransform::Create("Background", root);
    bg->SetAnchors({0, 0}, {1, 1});
    bg->SetSizeDelta({0, 0});
    bg->gameObject().AddComponent<kx::Image>()->SetColor({0.10f, 0.12f, 0.20f, 1});

    Label(Place("Title", root, {0.5f, 1}, {0, -170}, {1000, 160}), "UI TEST", 120, {1, 0.85f, 0.3f, 1},
          kx::TextAnchor::MiddleCenter)
        ->SetFontStyle(kx::Text::FontStyle::Bold);
    kx::Text* status = Label(Place("Status", root, {0.5f, 1}, {0, -300}, {1000, 80}), "Tap a button or a link", 44,
                             {0.75f, 0.8f, 0.9f, 1}, kx::TextAnchor::MiddleCenter);

    // Star slots: the first two lit, the last empty.
    for (int i = 0; i < 3; ++i) {
        // The 1 x 1 size is a placeholder that SetNativeSize replaces with the sprite's own. Slots
        // stand at x = -150, 0 and 150.
        RectTransform* slot = Place("Star", root, {0.5f, 1}, {static_cast<float>(i - 1) * 150.0f, -430}, {1, 1});
        auto* img = slot->gameObject().AddComponent<kx::Image>(disc);
        img->SetNativeSize();
        img->SetColor(i < 2 ? Color(1, 0.82f, 0.2f, 1) : Color(1, 1, 1, 0.25f));
    }

    // The count lives on the heap because the handler outlasts this function. It is raised before
    // it is printed, so the first tap shows 1.
    auto taps = std::make_shared<int>(0);
    kx::Button* play = MakeButton(root, rounded, "Play", "PLAY", 300, {0.30f, 0.75f, 0.40f, 1});
    kx::Button* shop = MakeButton(root, rounded, "Shop", "SHOP", 90, {0.95f, 0.55f, 0.20f, 1});
    kx::Button* locked = MakeButton(root, rounded, "Locked", "LOCKED", -120, {0.6f, 0.6f, 0.65f, 1});
    // LOCKED is made like the others, then disabled, and gets no click handler.
    locked->SetInteractable(false);
    play->onClick.Add([status, taps] { status->SetText("PLAY tapped " + std::to_string(++*taps) + " times"); });
    shop->onClick.Add([status] { status->SetText("SHOP is closed today"); });

    // Loading ring: a faint full disc under a radial fill.
    RectTransform* ringBack = Place("Ring", root, {0.5f, 0.5f}, {0, -330}, {180, 180});
    ringBack->gameObject().AddComponent<kx::Image>(disc)->SetColor({1, 1, 1, 0.15f});
    // The fill is a child of the faint disc with the same size, so it covers it exactly and the
    // unfilled part shows the disc below.
    RectTransform* ringFill = Place("Fill", ringBack, {0.5f, 0.5f}, {0, 0}, {180, 180});
    auto* ring = ringFill->gameObject().AddComponent<kx::Image>(disc);
    ring->SetColor({0.35f, 0.75f, 1.0f, 1});
    ring->SetType(kx::Image::Type::Filled);
    ring->SetFillAmount(0.7f);
    RunRing(ring);

    kx::Text* paragraph =
        Label(Place("Paragraph", root, {0.5f, 0}, {0, 400}, {900, 240}),
              "Labels wrap at spaces inside their box, keep their <b>bold</b> and <color=#FFB74D>coloured</color> "
              "spans, and stay <size=56>crisp</size> at every window size.",
              44, {0.85f, 0.88f, 0.95f, 1}, kx::TextAnchor::UpperLeft);
    paragraph->SetLineSpacing(1.1f);
    // The paragraph has nothing to tap, so it lets the pointer pass.
    paragraph->raycastTarget = false;

    kx::Text* terms = Label(Place("Terms", root, {0.5f, 0}, {0, 150}, {1000, 120}),
                            "By playing you accept the <link=\"terms\"><color=#4FC3F7>Terms</color></link> and the "
                            "<link=\"privacy\"><color=#4FC3F7>Privacy Policy</color></link>.",
                            40, {0.7f, 0.72f, 0.8f, 1}, kx::TextAnchor::MiddleCenter);
    auto* linkTaps = terms->gameObject().AddComponent<kx::EventTrigger>();
    // The click arrives for the whole label, so the position decides which link was hit. Between
    // links the id is empty and the status keeps its last message.
    linkTaps->AddListener(kx::EventTriggerType::PointerClick, [terms, status](const kx::PointerEventData& d) {
        const std::string id = terms->FindLinkAt(d.position);
        if (!id.empty()) status->SetText("link tapped: " + id);
    });
}

}  // namespace

// The names are stored as string views, so an explicit std::string is made for the registry. Build
// runs later, when the scene manager calls it.
void RegisterUiTestScene() { kx::SceneManager::Register(kUiTestSceneIndex, std::string(kUiTestSceneName), &Build); }

}  // namespace kestrix

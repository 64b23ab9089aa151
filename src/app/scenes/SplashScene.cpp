/*
 * Builds the splash scene in code when the scene manager calls the registered function. The build
 * puts the sky, the logo, the controller and the terms panel on one canvas, then hides the panel
 * if the stored profile says the terms were accepted. Gun records come through a callback held in
 * a process-wide slot, so it has to be set before the scene is built to have an effect. The accept
 * button leads back to the controller, and the links in the terms text go straight to a browser.
 */
#include "app/scenes/SplashScene.h"

#include <string>

#include "app/scenes/Persistent.h"
#include "app/scenes/ScreenKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/services/net/XdgBrowser.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "profile/DataManager.h"
#include "profile/RSettings.h"
#include "screens/SplashController.h"
#include "ui/UIButton.h"
#include "ui/UIButtonManager.h"

namespace kestrix {
namespace {

using kit::Hex;
using kx::Color;
using kx::RectTransform;
using kx::Vector2;

// Returns a reference so that the setter can write the slot and the build can read it. As a
// function-local static it exists from the first use, whatever the start-up order.
std::function<const Guns*()>& GunsSource() {
    static std::function<const Guns*()> source;
    return source;
}

// Looks the address up at the moment of the tap. An id other than these two opens nothing.
void OpenPage(const std::string& linkId) {
    static kx::XdgBrowser browser;
    if (linkId == "terms") browser.OpenUrl(RSettings::GetString("TermsUrl"));
    if (linkId == "privacy") browser.OpenUrl(RSettings::GetString("PrivacyUrl"));
}

void BuildLogo(kit::Shapes& shapes, RectTransform* root) {
    // Confetti of stars and dots around the word.
    struct Bit {
        Vector2 at;
        float size;
        unsigned color;
        bool star;
    };
    const Bit bits[] = {{{-400, 600}, 70, 0xFFC21F, true},  {{360, 520}, 54, 0xFF8FB1, false},
                        {{410, 250}, 84, 0xFFFFFF, true},   {{-300, 160}, 40, 0x7FE3D0, false},
                        {{-420, 620}, 36, 0xFFFFFF, false}, {{250, 700}, 46, 0xFFC21F, true},
                        {{120, 90}, 30, 0xFFFFFF, false}};
    for (const Bit& b : bits) {
        // The shape is drawn at the bit's own pixel size, so a 70 unit star gets a 70 pixel
        // picture and is not scaled from a shared one.
        const int s = static_cast<int>(b.size);
        RectTransform* rt = kit::Place("Bit", root, b.at, {b.size, b.size});
        kit::Picture(rt, b.star ? shapes.Star(s) : shapes.Disc(s), Hex(b.color, 0.9f));
    }
    RectTransform* word = kit::Place("Logo", root, {0, 390}, {1000, 260});
    // Created before the white word, so it lies beneath it. Both fill the same box, and the shift
    // of 12 down is what makes it show.
    RectTransform* shadow = kit::Fill("Shadow", word);
    shadow->SetAnchoredPosition({0, -12});
    kit::Label(shadow, "KESTRIX", 210, Color(0.2f, 0.1f, 0.45f, 0.28f), kx::TextAnchor::MiddleCenter, true);
    kit::Label(kit::Fill("Word", word), "KESTRIX", 210, Color(1, 1, 1, 1), kx::TextAnchor::MiddleCenter, true);
    kit::Label(kit::Place("Tagline", root, {0, 220}, {900, 70}), "tap  \u2022  kick  \u2022  climb", 52,
               Color(1, 1, 1, 0.85f), kx::TextAnchor::MiddleCenter, true);
}

kx::GameObject* BuildTerms(kit::Shapes& shapes, RectTransform* root, SplashController& splash) {
    const Vector2 size{960, 400};
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    // Anchored to the bottom centre. 200 is half the panel's height, so 80 is the gap left under
    // it.
    RectTransform* panel = kit::Place("TermsAndPrivacy", root, {0, 80 + 200}, size, {0.5f, 0});
    kit::Picture(kit::Place("Shadow", panel, {0, -10}, size), shapes.Rounded(w, h, 48),
                 Color(0.1f, 0.05f, 0.3f, 0.25f));
    // Sized, not stretched: the focus would take a stretched picture for a modal layer.
    kit::Picture(kit::Place("Body", panel, {0, 0}, size), shapes.Rounded(w, h, 48), kit::palette::kCard, true);
    kit::TermsLine(kit::Place("Terms", panel, {0, 70}, {880, 140}), Hex(0x4A4F75), &OpenPage);
    UIButton* accept = kit::MakeButton(shapes, panel, "Accept", {0, -95}, {420, 120}, "ACCEPT", 56, kit::kGreen);
    // The handler keeps a copy of this pointer. The controller sits on the canvas that also holds
    // the button.
    SplashController* s = &splash;
    accept->onClick.Add([s] { s->AcceptTermsAndPrivacyPressed(); });
    return &panel->gameObject();
}

void Build(kx::Scene&) {
    EnsurePersistent();
    kx::GameObject::Create("UIButtonManager")->AddComponent<UIButtonManager>();
    auto* cam = kx::GameObject::Create("Main Camera")->AddComponent<kx::Camera>();
    cam->backgroundColor = kit::palette::kSkyTop;

    kx::Canvas* canvas = kx::Canvas::Create("SplashCanvas");
    RectTransform* root = canvas->gameObject().GetComponent<RectTransform>();
    kit::Shapes& shapes = kit::Shapes::Shared();
    kit::Picture(kit::Fill("Background", root), kit::VerticalGradient(kit::palette::kSkyBottom, kit::palette::kSkyTop),
                 Color(1, 1, 1, 1));
    BuildLogo(shapes, root);

    auto* splash = canvas->gameObject().AddComponent<SplashController>();
    // Calling an empty std::function throws, hence the test. Without a source the controller keeps
    // its own default.
    if (GunsSource()) splash->guns = GunsSource()();
    splash->_termsAndPrivacy = BuildTerms(shapes, root, *splash);
    const DataManager* dm = DataManager::instance();
    // With no data manager, acceptance can't be known and the panel stays visible.
    if (dm != nullptr && dm->TermsAndPrivacyAccepted()) splash->_termsAndPrivacy->SetActive(false);
    kit::AddFocus(shapes, root);  // a gamepad reaches the accept button
}

}  // namespace

// Stores the callable without running it; a later call replaces the earlier one.
void SetSplashGuns(std::function<const Guns*()> source) { GunsSource() = std::move(source); }

void RegisterSplashScene() { kx::SceneManager::Register(kSplashSceneIndex, std::string(kSplashSceneName), &Build); }

}  // namespace kestrix

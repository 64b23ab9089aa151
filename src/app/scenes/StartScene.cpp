/*
 * Builds the whole menu in one pass and hands its parts to StartCanvasController, which the
 * buttons call back. The controller is created early because nearly everything after it either
 * fills one of its fields or captures its pointer in a click handler. Panels are built hidden and
 * layered by creation order: main screen, gun screen, flying coins and stars, then the dialogs,
 * with the focus last. If the gun records fail to load, the menu is still built, without gun
 * models. The same build serves the preview scenes, and a separate helper turns the profile's last
 * run into one line of text.
 */
#include "app/scenes/StartScene.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "app/GameContent.h"
#include "app/scenes/CloudPanel.h"
#include "app/scenes/GunScreen.h"
#include "app/scenes/Persistent.h"
#include "app/scenes/RewardBoxScreens.h"
#include "app/scenes/ScreenKit.h"
#include "app/scenes/SpriteArt.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Logger.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShaderProperty.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "guns/GunArt.h"
#include "guns/GunUIController.h"
#include "level/Guns.h"
#include "profile/DataManager.h"
#include "screens/CloudProgressNodeScript.h"
#include "screens/StartCanvasController.h"
#include "ui/TextLinkHandle.h"
#include "ui/UIButton.h"
#include "ui/UIButtonManager.h"

namespace kestrix {
namespace {

using kit::Hex;
using kx::Color;
using kx::RectTransform;
using kx::Vector2;

constexpr int kMenuGunLayer = 20;  // the gun button's model, seen only by its own camera

// A toggle drawn in its state: a pill with the knob at the "on" or "off" end (not tinted). Drawn
// once per process: the menu is built again after every run.
std::shared_ptr<kx::Sprite> Switch(bool on) {
    // Slot 0 holds the "off" picture and slot 1 the "on" picture. A slot is filled after its
    // texture is finished, and later calls return the same sprite.
    static std::shared_ptr<kx::Sprite> drawn[2];
    std::shared_ptr<kx::Sprite>& slot = drawn[on ? 1 : 0];
    if (slot) return slot;
    const int w = 132, h = 72;
    auto tex = std::make_shared<kx::Texture>(w, h);
    const Color pill = on ? Hex(0x4CD26B) : Hex(0xC9CBE0);
    // The knob's centre lies half a height from its end: x = 132 - 36 = 96 when on, 36 when off.
    const float kx0 = on ? w - h * 0.5f : h * 0.5f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            // A corner radius of half the height turns both ends into half circles, which gives
            // the pill.
            const float a = SpriteArt::Coverage(SpriteArt::RoundedDistance(px, py, w, h, h * 0.5f));
            // The knob's radius is 36 - 7 = 29, so a rim of pill colour 7 pixels wide stays
            // visible around it.
            const float dk = std::hypot(px - kx0, py - h * 0.5f) - (h * 0.5f - 7);
            const float k = SpriteArt::Coverage(dk);
            Color c = glm::mix(pill, Color(1, 1, 1, 1), k);
            // Set after the mix, because the knob must not change the outline: the pill's coverage
            // alone decides the alpha.
            c.a = a;
            tex->SetPixel(x, y, c);
        }
    tex->Apply();
    slot = kx::Sprite::Create(tex);
    return slot;
}

// The gun button's model: a slow turn with a gentle tilt.
class MenuGunSpin : public kx::Component {
protected:
    void Update() override {
        // Scaled by the frame time, so the speed doesn't depend on the frame rate: 40 degrees a
        // second, a full turn in 9 seconds.
        angle_ += 40.0f * kx::Time::deltaTime();
        transform().SetLocalEulerAngles({12.0f, angle_, 0.0f});
    }

private:
    float angle_ = -30.0f;
};

// Returns the outer object, not the face. Callers put content and, for clickable cards, a UIButton
// on it; that is why the picture that takes taps is the shadow on this object and the face leaves
// them alone.
RectTransform* Card(kit::Shapes& shapes, RectTransform* parent, const char* name, Vector2 pos, Vector2 size,
                    Color color = kit::palette::kCard, Vector2 anchor = {0.5f, 0.5f}) {
    // The card's own image is its shadow; the face sits above it, and content above the face.
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    // Low cards get fully round ends and tall ones a fixed corner: a height of 110 gives 55, a
    // height of 400 is capped at 56.
    const float r = std::min(size.y * 0.5f, 56.0f);
    RectTransform* card = kit::Place(name, parent, pos, size, anchor);
    kit::Picture(card, shapes.Rounded(w, h, r), Color(0.15f, 0.08f, 0.35f, 0.22f), true);
    // Lifting the face by 10 uncovers a strip of the shadow along the lower edge. It has to be the
    // card's first child, or it would cover what callers add.
    kit::Picture(kit::Place("Face", card, {0, 10}, size), shapes.Rounded(w, h, r), color);
    return card;
}

// A round icon button with a glyph.
UIButton* IconButton(kit::Shapes& shapes, RectTransform* parent, const char* name, Vector2 pos, const char* glyph,
                     kit::Style style, Vector2 anchor = {0.5f, 0.5f}, float size = 150) {
    UIButton* b = kit::MakeButton(shapes, parent, name, pos, {size, size}, glyph, size * 0.5f, style, anchor);
    return b;
}

// A dimmed full-screen panel holder with a card in the middle; returns the holder and the card.
std::pair<kx::GameObject*, RectTransform*> Panel(kit::Shapes& shapes, RectTransform* root, const char* name,
                                                 Vector2 size, const std::string& title) {
    // Fills the root, so a dialog covers the whole screen and not just its card. The holder is
    // what gets shown and hidden; the card goes along as its child.
    RectTransform* holder = kit::Fill(name, root);
    kit::Picture(holder, nullptr, Color(0.08f, 0.04f, 0.2f, 0.55f), true);  // swallows taps behind it
    RectTransform* card = Card(shapes, holder, "Card", {0, 0}, size);
    // Placed at half the card's height, the ribbon is centred on the top edge and sticks out 60
    // above it. Content near the top of a card has to leave room for its lower 60.
    RectTransform* ribbon = kit::Place("Title", card, {0, size.y * 0.5f}, {size.x * 0.8f, 120});
    kit::Picture(ribbon, shapes.Rounded(static_cast<int>(size.x * 0.8f), 120, 56), kit::palette::kViolet);
    kit::ShadowedCaption(ribbon, title, 64);
    // Callers fill the card while it is hidden. Making it visible is left to the controller, which
    // receives the holder.
    holder->gameObject().SetActive(false);
    return {&holder->gameObject(), card};
}

// Steps depend on their order here: a field has to be filled before a later step reads it, and
// siblings made later are drawn above earlier ones. The click handlers hold the raw controller
// pointer, which lives on the canvas above the buttons.
void Build(kx::Scene&) {
    EnsurePersistent();
    kx::GameObject::Create("UIButtonManager")->AddComponent<UIButtonManager>();
    auto* cam = kx::GameObject::Create("Main Camera")->AddComponent<kx::Camera>();
    cam->backgroundColor = kit::palette::kSkyTop;
    // Clears bit 20 and leaves the other layers on. Without it the main camera could draw the gun
    // models in the scene as well as in their button.
    cam->cullingMask = ~(1u << kMenuGunLayer);

    kx::Canvas* canvas = kx::Canvas::Create("StartCanvas");
    RectTransform* root = canvas->gameObject().GetComponent<RectTransform>();
    kit::Shapes& shapes = kit::Shapes::Shared();
    // Static because this function runs again each time the menu is entered; the gradient is the
    // same every time and needs drawing once.
    static const std::shared_ptr<kx::Sprite> sky =
        kit::VerticalGradient(kit::palette::kSkyBottom, kit::palette::kSkyTop);
    kit::Picture(kit::Fill("Background", root), sky, Color(1, 1, 1, 1));
    auto* menu = canvas->gameObject().AddComponent<StartCanvasController>();
    // Stays null when loading throws. Everything below that needs gun records tests it, so the
    // player still gets a menu with play, settings and boxes.
    GameContent* content = nullptr;
    try {
        content = &GameContent::Shared();
    } catch (const std::exception& e) {
        kx::Logger::Error(std::string("Start: no gun records: ") + e.what());
    }
    if (content != nullptr) {
        // Run before the loop further down reads the guns' meshes and materials. The controller
        // then keeps a pointer into the shared content, not a copy.
        GunArt::Make(content->guns);
        menu->guns = &content->guns;
    }

    // Parent of what belongs to the main screen. The settings button, the coin counter and the
    // dialogs hang from the root instead, so hiding this node leaves them in place.
    RectTransform* mainRT = kit::Fill("Main", root);
    menu->mainNode = &mainRT->gameObject();

    // Logo and, in its place after a run, the result sign.
    RectTransform* logo = kit::Place("Logo", mainRT, {0, 610}, {1000, 200});
    kit::ShadowedCaption(logo, "KESTRIX", 170);
    menu->logo = &logo->gameObject();
    RectTransform* sign = kit::Place("Sign", mainRT, {0, 610}, {940, 190});
    // The shade comes first so that the ribbon covers all but its lower 12 units. The controller
    // gets shade, ribbon and badge as separate fields, so the three are hidden one by one below.
    menu->glitchBg2 = kit::Picture(kit::Place("Shade", sign, {0, -12}, {940, 190}), shapes.Rounded(940, 190, 60),
                                   Color(0.1f, 0.05f, 0.3f, 0.25f));
    menu->glitchBg1 =
        kit::Picture(kit::Place("Ribbon", sign, {0, 0}, {940, 190}), shapes.Rounded(940, 190, 60), Color(1, 1, 1, 1));
    RectTransform* badge = kit::Place("Badge", sign, {-380, 10}, {150, 150});
    menu->glitchImage = kit::Picture(badge, shapes.Star(150), Color(1, 1, 1, 1));
    // These three lists hold two looks of the sign, matched by index: entry 0 is a star in gold on
    // green, entry 1 a disc in red on violet. Reordering one list means reordering the others.
    menu->glitchSprites = {shapes.Star(150), shapes.Disc(120)};
    menu->glitchColors = {kit::palette::kGold, Hex(0xFF6B6B)};
    menu->glitchBgColors = {Hex(0x4CD26B), Hex(0x7C6CF2)};
    // A child of the ribbon, so it is shown and hidden with it. It stays empty until the end of
    // the build, where the last run's result is written.
    kx::Text* resultText = kit::Label(kit::Place("Text", menu->glitchBg1->rectTransform(), {60, 0}, {760, 150}), "", 66,
                                      Color(1, 1, 1, 1), kx::TextAnchor::MiddleCenter, true);
    menu->glitchBg1->gameObject().SetActive(false);
    menu->glitchBg2->gameObject().SetActive(false);
    menu->glitchImage->gameObject().SetActive(false);

    // Level.
    RectTransform* level = Card(shapes, mainRT, "Level", {0, 400}, {620, 130});
    menu->levelNumText =
        kit::Label(kit::Fill("Text", level), "LEVEL 1", 78, kit::palette::kInk, kx::TextAnchor::MiddleCenter, true);

    // Top bar: settings on the left, coins on the right.
    UIButton* settingsBtn = IconButton(shapes, root, "Settings", {110, -110}, "\u2699", kit::kBlue, {0, 1}, 140);
    RectTransform* coins = Card(shapes, root, "Coins", {-200, -110}, {300, 110}, kit::palette::kCard, {1, 1});
    // This icon is where flying coins land. Its place is repeated as plain numbers in coinIconPos
    // below, so moving the icon or its card means changing both.
    menu->coinAddIcon = kit::Place("Icon", coins, {-95, 0}, {84, 84});
    kit::Picture(menu->coinAddIcon, shapes.Coin(84), Color(1, 1, 1, 1));
    menu->coinsAddText = kit::Label(kit::Place("Label", coins, {40, 0}, {200, 90}), "0", 60, kit::palette::kInk,
                                    kx::TextAnchor::MiddleCenter, true);

    // The gun button: the current gun's own model, turning slowly, seen by a camera of its own.
    RectTransform* gunArea = kit::Fill("GunArea", mainRT);
    menu->gunsBtnNode = &gunArea->gameObject();
    RectTransform* gunCard = Card(shapes, gunArea, "GunButton", {0, 60}, {560, 400}, Color(1, 1, 1, 0.55f));
    // The stage renders at 560 by 400, the size of the picture that shows it, so the model is
    // neither stretched nor resampled at the canvas's own scale.
    const kit::ModelStage stage =
        kit::MakeModelStage("MenuGun", {500, 0, 0}, {0, 0, -4.6f}, kMenuGunLayer, 560, 400, -10);
    kit::Picture(kit::Place("Gun", gunCard, {0, 10}, {560, 400}), kx::Sprite::Create(stage.target->texture()),
                 Color(1, 1, 1, 1));
    kx::GameObject* rig = &stage.rig->gameObject();
    if (content != nullptr) {
        DataManager* dm = DataManager::instance();
        for (const GunSettings& g : content->guns.guns) {
            kx::GameObject* go = kx::GameObject::Create(g.name + " (menu)");
            go->transform().SetParent(&rig->transform(), false);
            go->SetLayer(kMenuGunLayer);
            // A clone, because the skin texture is set on it below; writing to the gun's own
            // material would change it for its other users too. A gun without a UI material gets a
            // renderer with none.
            std::shared_ptr<kx::Material> mat = g.gunMatUI ? g.gunMatUI->Clone() : nullptr;
            // The stored skin belongs to the current gun. The others show skin 0, as does every
            // gun when there is no data manager.
            const int skin = dm != nullptr && dm->curGun() == g.globalIndex ? dm->curSkin() : 0;
            // A stored index outside the gun's list, or a skin without a texture, leaves the
            // cloned material as it was.
            if (mat && skin >= 0 && skin < static_cast<int>(g.skins.size()) && g.skins[skin].skin)
                mat->SetTexture(kx::ShaderProperty::MainTex, g.skins[skin].skin);
            go->AddComponent<kx::MeshRenderer>(g.mesh, mat);
            go->AddComponent<MenuGunSpin>();
            // All models stand at the same spot on the rig, so they start hidden and the
            // controller has to pick one from the list. The list follows the order of the gun
            // records.
            go->SetActive(false);
            menu->gunsBtnRefs.push_back(go);
        }
    }
    RectTransform* notif = kit::Place("NewSkin", gunCard, {-30, -30}, {90, 90}, {1, 1});
    kit::Picture(notif, shapes.Disc(90), Hex(0xFF4D6D));
    kit::Label(kit::Fill("Mark", notif), "!", 64, Color(1, 1, 1, 1), kx::TextAnchor::MiddleCenter, true);
    menu->gunNotif = &notif->gameObject();
    kit::Label(kit::Place("Caption", gunCard, {0, 34}, {500, 60}, {0.5f, 0}), "MY GUNS", 44, kit::palette::kInk,
               kx::TextAnchor::MiddleCenter, true);
    kit::DrawWhileShown(stage, {&gunCard->gameObject()});  // hidden on a first launch and under the gun screen
    // The click handler is attached further down, after the gun screen it opens has been built.
    auto* gunBtn = gunCard->gameObject().AddComponent<UIButton>();
    gunBtn->objectsToScale = {gunCard};

    // Boxes: the free box (timer) on the left, the star box (progress) on the right.
    RectTransform* freeGlow = kit::Place("FreeGlow", mainRT, {-270, -285}, {480, 280});
    kit::Picture(freeGlow, shapes.Rounded(480, 280, 70), Color(1, 0.85f, 0.2f, 0.6f));
    RectTransform* starGlow = kit::Place("StarGlow", mainRT, {270, -285}, {480, 280});
    kit::Picture(starGlow, shapes.Rounded(480, 280, 70), Color(1, 0.85f, 0.2f, 0.6f));
    RectTransform* freeBox = Card(shapes, mainRT, "FreeBox", {-270, -290}, {440, 230});
    kit::Label(kit::Place("Title", freeBox, {0, 60}, {400, 70}), "FREE BOX", 50, kit::palette::kViolet,
               kx::TextAnchor::MiddleCenter, true);
    menu->giftTimeText = kit::Label(kit::Place("Timer", freeBox, {0, -30}, {400, 80}), "0h 0min", 56,
                                    kit::palette::kInk, kx::TextAnchor::MiddleCenter, true);
    menu->freeChestGlowsGO = {&freeGlow->gameObject()};
    auto* freeBtn = freeBox->gameObject().AddComponent<UIButton>();
    freeBtn->objectsToScale = {freeBox};

    RectTransform* starBox = Card(shapes, mainRT, "StarBox", {270, -290}, {440, 230});
    menu->chestStarBtn = starBox;
    kit::Label(kit::Place("Title", starBox, {0, 60}, {400, 70}), "STAR BOX", 50, kit::palette::kViolet,
               kx::TextAnchor::MiddleCenter, true);
    for (int i = 0; i < 10; ++i) {
        // Ten slots 38 apart run from -171 to 171, centred on the card, with a gap of 2 between
        // stars 36 wide. Another count needs another start value.
        RectTransform* slot = kit::Place("Slot", starBox, {-171 + 38 * i, -20}, {36, 36});
        menu->starChestStars.push_back(kit::Picture(slot, shapes.Star(36), Color(1, 1, 1, 1)));
    }
    menu->starReadyColor = kit::palette::kGold;
    menu->starWaitColor = Color(0.2f, 0.2f, 0.4f, 0.22f);
    // Shares the height of the star row, so text and stars would overlap if shown together. It
    // starts empty.
    menu->starChestReadyText = kit::Label(kit::Place("Ready", starBox, {0, -20}, {400, 80}), "", 60, kit::palette::kInk,
                                          kx::TextAnchor::MiddleCenter, true);
    menu->starChestGlowsGO = {&starGlow->gameObject()};
    auto* starBtn = starBox->gameObject().AddComponent<UIButton>();
    starBtn->objectsToScale = {starBox};

    // Play.
    kx::Text* playCaption = nullptr;
    // The caption comes back through the last argument, so the controller can change the button's
    // text later.
    UIButton* play = kit::MakeButton(shapes, mainRT, "Play", {0, -560}, {600, 210}, "PLAY", 110, kit::kGreen,
                                     {0.5f, 0.5f}, &playCaption);
    play->soundType = UIButtonManager::ButtonSoundType::BtnPlay;
    play->autoAnim = true;
    play->onClick.Add([menu] { menu->PlayPressed(); });
    menu->playBtnText = playCaption;
    // Repeats the position given to the button above; the two have to be changed together.
    menu->playPos = {0, -560};

    // Rate and leaderboard, low on the sides.
    UIButton* rate = IconButton(shapes, mainRT, "Rate", {-390, -560}, "\u2605", kit::kOrange);
    menu->rateBtnGO = &rate->gameObject();
    rate->onClick.Add([menu] { menu->RatePressed(); });
    UIButton* board = IconButton(shapes, mainRT, "Leaderboard", {390, -560}, "\u265B", kit::kPink);
    // The leaderboard glyph opens its list through ShowGC; CloseLeaderboard on the panel below is
    // the way back.
    board->onClick.Add([menu] { menu->ShowGC(); });
    // The boxes' glows go with their boxes: a glow without its box is a stray yellow card.
    menu->hideList = {&freeBox->gameObject(), &starBox->gameObject(),  &board->gameObject(),
                      &gunCard->gameObject(), &freeGlow->gameObject(), &starGlow->gameObject()};

    // Terms line.
    RectTransform* terms = kit::Place("Terms", mainRT, {0, 90}, {1000, 130}, {0.5f, 0});
    // Only the link's id is known here, so the handler passes an empty value and 0 for the other
    // two arguments.
    menu->termsScript =
        kit::TermsLine(terms, Hex(0x33385E), [menu](const std::string& id) { menu->OnLinkSelection(id, {}, 0); });
    menu->termsAndPrivacyTxt = &terms->gameObject();

    // Gets null when the records failed to load. The node it returns is searched for the gun
    // controller right below, so this has to come before the loop.
    menu->gunsNode = BuildGunScreen(shapes, canvas, root, menu, content != nullptr ? &content->guns : nullptr);
    // A skin chosen on the gun screen goes onto the button's own model; its previews do not.
    if (auto* gunUI = menu->gunsNode->GetComponent<GunUIController>())
        for (kx::GameObject* go : menu->gunsBtnRefs) {
            // A model without a renderer still adds an entry, a null one. That keeps buttonMats in
            // step with gunsBtnRefs, so one index fits both.
            auto* r = go->GetComponent<kx::MeshRenderer>();
            gunUI->buttonMats.push_back(r != nullptr ? r->material : nullptr);
        }
    gunBtn->onClick.Add([menu] { menu->SwitchGuns(); });

    // Flights, above the main screen.
    RectTransform* flights = kit::Fill("Flights", root);
    menu->flightLayer = flights;
    // The pool is filled up front and hidden, so a flight can reuse an object instead of creating
    // one. The 10 extra coins leave some to spare beyond the controller's limit.
    for (int i = 0; i < StartCanvasController::kMaxFlyingCoins + 10; ++i) {
        RectTransform* c = kit::Place("FlyingCoin", flights, {0, 0}, {76, 76});
        kit::Picture(c, shapes.Coin(76), Color(1, 1, 1, 1));
        c->gameObject().SetActive(false);
        menu->coinPool.push_back(c);
    }
    // Ten stars, as many as the star box has slots.
    for (int i = 0; i < 10; ++i) {
        RectTransform* s = kit::Place("FlyingStar", flights, {0, 0}, {80, 80});
        kit::Picture(s, shapes.Star(80), kit::palette::kGold);
        s->gameObject().SetActive(false);
        menu->starPool.push_back(s);
    }
    // Canvas positions measured from the centre, taking the canvas as 1080 by 1920. The coin icon
    // is 200 + 95 in from the right edge and 110 down from the top: x = 540 - 295 = 245, y = 960 -
    // 110 = 850. The star box position repeats the one given to its card.
    menu->coinIconPos = {540 - 200 - 95, 960 - 110};
    menu->starBoxPos = {270, -290};
    menu->dailyBonusPos = {0, -120};

    // Settings panel.
    {
        auto [node, card] = Panel(shapes, root, "SettingsPanel", {820, 900}, "SETTINGS");
        menu->settingsNode = node;
        // One table row describes one toggle. icon is the address of the controller's own field,
        // so the loop can store the new picture there, and press is the method to call for it.
        struct Row {
            const char* glyph;
            const char* name;
            kx::Image** icon;
            void (StartCanvasController::*press)();
        };
        const Row rows[] = {
            {"\u266B", "SOUND", &menu->soundIcon, &StartCanvasController::SoundPressed},
            {"\u266A", "MUSIC", &menu->musicIcon, &StartCanvasController::MusicPressed},
            {"\u23F0", "REMINDERS", &menu->notifIcon, &StartCanvasController::NotifPressed},
            {"\u2261", "VIBRATION", &menu->vibrateIcon, &StartCanvasController::VibroPressed},
        };
        for (int i = 0; i < 4; ++i) {
            // Rows lie 170 apart, at 230, 60, -110 and -280.
            const float y = 230 - 170.0f * i;
            RectTransform* disc = kit::Place("Glyph", card, {-300, y}, {110, 110});
            kit::Picture(disc, shapes.Disc(110), kit::palette::kViolet);
            kit::Label(kit::Fill("G", disc), rows[i].glyph, 62, Color(1, 1, 1, 1), kx::TextAnchor::MiddleCenter, true);
            kit::Label(kit::Place("Name", card, {-40, y}, {380, 90}), rows[i].name, 52, kit::palette::kInk,
                       kx::TextAnchor::MiddleLeft, true);
            // Every switch is first drawn as "on"; this is a starting picture, not the saved
            // setting. The controller holds the icon and can swap its sprite.
            RectTransform* sw = kit::Place("Switch", card, {270, y}, {160, 88});
            *rows[i].icon = kit::Picture(sw, Switch(true), Color(1, 1, 1, 1), true);
            auto* b = sw->gameObject().AddComponent<UIButton>();
            b->objectsToScale = {sw};
            // Copied out of the table, because rows is gone when this block ends while the handler
            // lives as long as the button.
            auto press = rows[i].press;
            b->onClick.Add([menu, press] { (menu->*press)(); });
        }
        auto on = Switch(true), off = Switch(false);
        // Eight entries, an "on" and "off" pair for each of the four toggles. The pairs share the
        // same two sprites.
        menu->settingsIcons = {on, off, on, off, on, off, on, off};
        UIButton* close = kit::MakeButton(shapes, card, "Close", {0, -360}, {400, 140}, "DONE", 64, kit::kGreen);
        close->onClick.Add([menu] { menu->SettingsPressed(); });
        UIButton* cloud = IconButton(shapes, card, "Cloud", {310, -360}, "\u2601", kit::kBlue, {0.5f, 0.5f}, 130);
        // Leaves the settings before the cloud panel opens, so the two don't lie on top of each
        // other. cloudProgress is read at the press, since the cloud panel is built after this
        // handler, and it may still be null then.
        cloud->onClick.Add([menu] {
            menu->SettingsPressed();
            if (menu->cloudProgress != nullptr) menu->cloudProgress->OpenNode(1);
        });
    }
    // The gear, DONE and the cloud button all call this one method, so it has to serve for both
    // opening and closing the panel.
    settingsBtn->onClick.Add([menu] { menu->SettingsPressed(); });

    // Daily bonus.
    {
        auto [node, card] = Panel(shapes, root, "DailyBonus", {820, 700}, "DAILY BONUS");
        menu->dailyBonusNode = node;
        kit::Picture(kit::Place("Coin", card, {0, 90}, {200, 200}), shapes.Coin(200), Color(1, 1, 1, 1));
        menu->dailyBonusCoinsText = kit::Label(kit::Place("Amount", card, {0, -70}, {700, 110}), "+350", 96,
                                               kit::palette::kInk, kx::TextAnchor::MiddleCenter, true);
        UIButton* claim = kit::MakeButton(shapes, card, "Claim", {0, -240}, {420, 150}, "CLAIM", 72, kit::kGreen);
        claim->onClick.Add([menu] { menu->ClaimDailyBonus(); });
    }
    // Review prompt of our own.
    {
        auto [node, card] = Panel(shapes, root, "Review", {860, 660}, "ENJOYING KESTRIX?");
        menu->reviewNode = node;
        kit::Label(kit::Place("Stars", card, {0, 120}, {700, 120}), "\u2605\u2605\u2605\u2605\u2605", 100,
                   kit::palette::kGold, kx::TextAnchor::MiddleCenter, true);
        kit::Label(kit::Place("Ask", card, {0, -10}, {760, 100}), "Tell us with a quick review!", 46,
                   kit::palette::kSoftInk, kx::TextAnchor::MiddleCenter, true);
        UIButton* yes = kit::MakeButton(shapes, card, "RateNow", {160, -200}, {320, 140}, "RATE", 64, kit::kGreen);
        // The same method as the menu's star button, so both ways of rating share one path. The
        // method therefore can't assume that this panel is open.
        yes->onClick.Add([menu] { menu->RatePressed(); });
        UIButton* later = kit::MakeButton(shapes, card, "Later", {-180, -200}, {300, 140}, "LATER", 58, kit::kGrey);
        later->onClick.Add([menu] { menu->ReviewLater(); });
    }
    // Leaderboard.
    {
        auto [node, card] = Panel(shapes, root, "Leaderboard", {900, 980}, "HIGH LEVEL");
        menu->leaderboardNode = node;
        // Six rows from 300 down to -225, created empty. The last ends at -270 and the close
        // button starts at -320, so a seventh row would run into it.
        for (int i = 0; i < 6; ++i)
            menu->leaderboardRows.push_back(kit::Label(kit::Place("Row", card, {0, 300 - 105.0f * i}, {820, 90}), "",
                                                       42, kit::palette::kInk, kx::TextAnchor::MiddleCenter, true));
        UIButton* close = kit::MakeButton(shapes, card, "Close", {0, -390}, {400, 140}, "CLOSE", 64, kit::kBlue);
        close->onClick.Add([menu] { menu->CloseLeaderboard(); });
    }
    // Takes the two box buttons, which have no click handler yet at this point, and the
    // controller's gun pointer, which is null if loading failed.
    BuildRewardBoxes(shapes, root, menu, menu->guns, freeBtn, starBtn);
    BuildCloudPanel(shapes, root, menu);
    // Level complete.
    {
        auto [node, card] = Panel(shapes, root, "LevelComplete", {880, 1000}, "LEVEL COMPLETE");
        menu->completeNode = node;
        menu->completeLevelText = kit::Label(kit::Place("Level", card, {0, 300}, {800, 110}), "LEVEL 1", 84,
                                             kit::palette::kInk, kx::TextAnchor::MiddleCenter, true);
        for (int i = 0; i < 3; ++i) {
            // The stars stand at x = -200, 0 and 200, with the middle one 30 higher, which gives a
            // shallow arch.
            RectTransform* s = kit::Place("Star", card, {-200 + 200.0f * i, 130 + (i == 1 ? 30.0f : 0.0f)}, {170, 170});
            menu->completeStars.push_back(kit::Picture(s, shapes.Star(170), Color(1, 1, 1, 1)));
        }
        kit::Picture(kit::Place("Coin", card, {-90, -50}, {100, 100}), shapes.Coin(100), Color(1, 1, 1, 1));
        menu->completeCoinsText = kit::Label(kit::Place("Coins", card, {70, -50}, {260, 100}), "+0", 76,
                                             kit::palette::kInk, kx::TextAnchor::MiddleLeft, true);
        UIButton* home = IconButton(shapes, card, "Home", {-280, -300}, "\u2302", kit::kBlue, {0.5f, 0.5f}, 150);
        home->onClick.Add([menu] { menu->CompleteHome(); });
        UIButton* restart =
            IconButton(shapes, card, "Restart", {-100, -300}, "\u21BB", kit::kOrange, {0.5f, 0.5f}, 150);
        restart->onClick.Add([menu] { menu->CompleteRestart(); });
        UIButton* next = kit::MakeButton(shapes, card, "Next", {200, -300}, {340, 150}, "NEXT", 76, kit::kGreen);
        next->onClick.Add([menu] { menu->CompleteNext(); });
    }

    // Keyboard and gamepad focus, drawn over everything.
    kit::AddFocus(shapes, root);

    // Written whether or not there was a run; the sign holding the text was hidden above. After a
    // win curLevel already points at the next level, so as a number counted from 1 it names the
    // one just cleared. With no data manager the text stays empty.
    if (const DataManager* dm = DataManager::instance())
        resultText->SetText(dm->gameWin ? "LEVEL " + std::to_string(dm->curLevel()) + " CLEARED!"
                                        : "SO CLOSE! TRY AGAIN");
}

}  // namespace

// curLevel counts from 0 and moves on after a win, so the two results number levels differently.
// Failing the third level leaves curLevel at 2 and gives 2 + 1 = 3; winning it moves curLevel to
// 3, which is used as it is.
std::string LastRunLine(const DataManager& dm) {
    // Tested first, because gameWin says nothing useful unless the player has just come back from
    // a run.
    if (!dm.toHomeFromGame) return {};
    if (!dm.gameWin) return "LEVEL " + std::to_string(dm.curLevel() + 1) + " FAILED";
    // A finished level has already moved curLevel on.
    std::string line = "LEVEL " + std::to_string(dm.curLevel()) + " COMPLETE";
    // A reward of zero is left out, so a win without coins or stars gives the plain "COMPLETE"
    // line.
    if (dm.levelCoins() > 0) line += "  +" + std::to_string(dm.levelCoins()) + " \u25CF";
    if (dm.levelStars() > 0) line += "  +" + std::to_string(dm.levelStars()) + " \u2605";
    return line;
}

void RegisterStartScene() {
    kx::SceneManager::Register(kStartSceneIndex, std::string(kStartSceneName), &Build);
    // The order matters: an entry's place sets its scene index, 140 to 142, and is also the number
    // handed to AddMenuPreview.
    const char* previews[] = {"StartFreeBox", "StartStarBox", "StartCloud"};
    // i is captured by value, since the scenes are built long after the loop has ended. The full
    // menu is built first, because the preview works on what that build leaves behind.
    for (int i = 0; i < 3; ++i)
        kx::SceneManager::Register(kStartPreviewSceneIndex + i, previews[i], [i](kx::Scene& scene) {
            Build(scene);
            AddMenuPreview(i);
        });
}

}  // namespace kestrix

/*
 * Builds the menu's gun page and wires its parts together. The gun models stand on a stage of
 * their own, whose camera draws into a texture shown as a picture on the page; invisible areas
 * over that picture pass touches to the HorizontalScroll that moves the models. The scroll is
 * linked to a GunUIController, which receives the skin slots, action buttons and snapshot maker
 * and reaches the menu through two callbacks. A small component switches the stage on and off with
 * the page. The preview scenes take another path: an object that outlives the scene change loads
 * the menu and opens the page from there.
 */
#include "app/scenes/GunScreen.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/scenes/ScreenKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "guns/GunScrollScript.h"
#include "guns/GunUIController.h"
#include "guns/HorizontalScroll.h"
#include "guns/ShopScreenShot.h"
#include "level/Guns.h"
#include "profile/DataManager.h"
#include "profile/SnapshotFolder.h"
#include "screens/StartCanvasController.h"
#include "ui/UIButton.h"

namespace kestrix {
namespace {

using kit::Hex;
using kx::Color;
using kx::RectTransform;
using kx::Vector2;

constexpr int kCarouselLayer = 21;  // seen only by the carousel camera
constexpr int kSnapshotLayer = 22;  // seen only by the snapshot camera
// One entry per slot goes into the controller's skin lists, so those lists have six entries and
// TouchedSkin gets an index from 0 to 5.
constexpr int kSlots = 6;

// The strip's touch area: a press starts a drag (the strip follows the touches itself).
class StripTouch : public kx::Component, public kx::IPointerDownHandler {
public:
    HorizontalScroll* scroll = nullptr;
    void OnPointerDown(const kx::PointerEventData& d) override {
        if (scroll != nullptr) scroll->ScrollTouched(d.position);
    }
};

// The area over the gun in front: a drag spins it, the release lets it coast.
class GunSpinTouch : public kx::Component,
                     public kx::IPointerDownHandler,
                     public kx::IDragHandler,
                     public kx::IPointerUpHandler {
public:
    // Must be set before the first touch, because the three handlers use it without a test.
    HorizontalScroll* scroll = nullptr;
    void OnPointerDown(const kx::PointerEventData& d) override { scroll->ClickedGun(d.position); }
    void OnDrag(const kx::PointerEventData& d) override { scroll->RotateGun(d.position); }
    void OnPointerUp(const kx::PointerEventData&) override { scroll->StopDruggingGun(); }
};

// The buttons made here all lie on the same 560 by 170 spot in the middle of the area, so only one
// should be active at a time. The returned object is for showing and hiding; `out` is needed only
// for a button that gets a click handler, and `text` only for a caption that changes later.
kx::GameObject* ActionButton(kit::Shapes& shapes, RectTransform* area, const char* name, const std::string& caption,
                             kit::Style style, UIButton** out = nullptr, kx::Text** text = nullptr) {
    UIButton* b = kit::MakeButton(shapes, area, name, {0, 0}, {560, 170}, caption, 70, style, {0.5f, 0.5f}, text);
    if (out != nullptr) *out = b;
    return &b->gameObject();
}

// Where a snapshot went, in two lines that fit the toast: the folder (home as "~"), then the file.
std::string SavedLines(const std::string& where) {
    // With HOME set to /home/me, "/home/me/Pictures/a.png" becomes "Saved to ~/Pictures" and, on
    // the second line, "a.png".
    const std::filesystem::path p(where);
    std::string folder = p.parent_path().string();
    const char* home = std::getenv("HOME");
    // getenv gives null for an unset variable, and a std::string must not be built from null. An
    // empty home leaves the folder written in full.
    const std::string h = home != nullptr ? home : "";
    // The prefix has to end at a folder boundary. With /home/me as home, "/home/me2/x" also starts
    // with those characters, but the next one is "2" and not a slash, so it is left alone.
    if (!h.empty() && folder.rfind(h, 0) == 0 && (folder.size() == h.size() || folder[h.size()] == '/'))
        folder = "~" + folder.substr(h.size());
    return "Saved to " + folder + "\n" + p.filename().string();
}

// Loads the menu, then opens its gun page with `gun` in front.
class GunScreenOpener : public kx::Component {
public:
    int gun = 0;

protected:
    // Loading the menu replaces the preview scene, so the opener must have been marked to survive
    // the load before this runs.
    void Start() override { kx::SceneManager::LoadScene("Start"); }
    void Update() override {
        StartCanvasController* menu = StartCanvasController::instance();
        DataManager* dm = DataManager::instance();
        // The counter stands last in the condition, so it moves only in updates where both the
        // menu and the profile exist. The first such update makes it 1 and returns; the second
        // makes it 2 and goes on, which gives the new scene one more frame to settle.
        if (menu == nullptr || dm == nullptr || ++frames_ < 2) return;
        // The gun number has to be stored before the page is opened. The opener then destroys
        // itself, so the page is opened once and the player can leave it.
        dm->tempGunOpen = gun;
        menu->SwitchGuns();
        kx::Destroy(&gameObject());
    }

private:
    int frames_ = 0;
};

}  // namespace

void RegisterGunScreenPreviews() {
    // Scene numbers run from 160 to 175, so g = 4 gives scene 164 with the name "GunScreen4". The
    // builder runs long after this loop has ended, which is why g is captured by value.
    for (int g = 0; g < 16; ++g)
        kx::SceneManager::Register(160 + g, "GunScreen" + std::to_string(g), [g](kx::Scene&) {
            kx::GameObject* go = kx::GameObject::Create("GunScreenOpener");
            kx::DontDestroyOnLoad(go);
            go->AddComponent<GunScreenOpener>()->gun = g;
        });
}

// The order of construction follows the links: stage and scroll first, then the touch areas and
// arrows that call the scroll, then the controller, and last the callbacks that need the finished
// toast and snapshot maker. The click handlers keep plain pointers to the menu, the scroll and the
// controller, so these must live as long as the buttons.
kx::GameObject* BuildGunScreen(kit::Shapes& shapes, kx::Canvas* canvas, RectTransform* root,
                               StartCanvasController* menu, Guns* guns) {
    RectTransform* page = kit::Fill("Guns", root);
    kit::ShadowedCaption(kit::Place("Title", page, {0, 700}, {1000, 140}), "MY GUNS", 100);
    UIButton* back = kit::MakeButton(shapes, page, "Back", {-330, -820}, {320, 140}, "BACK", 64, kit::kBlue);
    back->onClick.Add([menu] { menu->BackToMain(); });
    // Hidden before the early return below, so that a page without guns is handed back hidden as
    // well. After that return the gun count is at least 1.
    page->gameObject().SetActive(false);
    if (guns == nullptr || guns->guns.empty()) return &page->gameObject();
    const int count = static_cast<int>(guns->guns.size());

    // The carousel's picture: a camera of its own draws the models far from the menu's view.
    RectTransform* band = kit::Place("Carousel", page, {0, 330}, {1080, 760});
    // The 540 and 380 are half the band's 1080 and 760, so both have the same shape. Change them
    // together, or the models look stretched.
    const kit::ModelStage stage =
        kit::MakeModelStage("GunCarousel", {1000, 0, 0}, {0, 0.2f, -12}, kCarouselLayer, 540, 380, -9);
    kit::Picture(band, kx::Sprite::Create(stage.target->texture()), Color(1, 1, 1, 1));
    kx::GameObject* rig = &stage.rig->gameObject();
    kx::GameObject* carousel = kx::GameObject::Create("GunCarousel");
    carousel->transform().SetParent(&rig->transform(), false);
    // The scale applies to everything below the carousel, so a length of 250 on the strip is 2.5
    // units on the stage.
    carousel->transform().SetLocalScale({0.01f, 0.01f, 0.01f});  // strip units are hundredths
    kx::GameObject* strip = kx::GameObject::Create("Strip");
    strip->transform().SetParent(&carousel->transform(), false);
    // The models are added in the order of the gun list, so child i of the strip shows gun i.
    for (const GunSettings& g : guns->guns) {
        kx::GameObject* go = kx::GameObject::Create(g.name + " (carousel)");
        go->transform().SetParent(&strip->transform(), false);
        // Without this layer the carousel camera would not draw the model.
        go->SetLayer(kCarouselLayer);
        go->AddComponent<kx::MeshRenderer>(g.mesh, g.gunMatUI);
        auto* spin = go->AddComponent<GunScrollScript>();
        // These values are also in strip units: 55 and 135 come to 0.55 and 1.35 after the
        // carousel's scale.
        spin->scaleFrom = 55;
        spin->scaleTo = 135;
        spin->posOffset = {0, 10, -300};
    }
    // The rig lives with the page: it is only drawn while the page is open.
    rig->SetActive(false);

    // The scroll sits on the carousel, below the rig, so it rests together with the rig while the
    // page is closed.
    auto* scroll = carousel->AddComponent<HorizontalScroll>();
    scroll->mainCanvas = canvas;
    scroll->mainNode = &strip->transform();
    scroll->gunsSO = guns;
    scroll->maxBounce = 120;
    scroll->horizontalOffset = 250;
    scroll->nodeYPos = 0;
    scroll->scrollCoeff = 1.5f;  // a finger moves the strip about as far as it moved on screen
    scroll->mainColorOff = Color(0.62f, 0.6f, 0.78f, 1);
    scroll->toonColorOff = Color(0.5f, 0.48f, 0.66f, 1);

    auto* stripTouch = kit::Place("StripTouch", page, {0, 330}, {1080, 760});
    // An alpha of 0 keeps the picture invisible; it is there so that the area can take touches.
    kit::Picture(stripTouch, nullptr, Color(1, 1, 1, 0), true);
    stripTouch->gameObject().AddComponent<StripTouch>()->scroll = scroll;
    // Made after the strip's area and around the same centre, so it lies on top of it. A press
    // within the middle 460 by 420 spins the gun, and one elsewhere in the band moves the strip.
    auto* spinTouch = kit::Place("SpinTouch", page, {0, 330}, {460, 420});
    kit::Picture(spinTouch, nullptr, Color(1, 1, 1, 0), true);
    spinTouch->gameObject().AddComponent<GunSpinTouch>()->scroll = scroll;

    kx::Text* leftGlyph = nullptr;
    kx::Text* rightGlyph = nullptr;
    UIButton* left =
        kit::MakeButton(shapes, page, "Left", {-450, 330}, {130, 150}, "<", 90, kit::kBlue, {0.5f, 0.5f}, &leftGlyph);
    UIButton* right =
        kit::MakeButton(shapes, page, "Right", {450, 330}, {130, 150}, ">", 90, kit::kBlue, {0.5f, 0.5f}, &rightGlyph);
    left->onClick.Add([scroll] { scroll->PrevItem(); });
    right->onClick.Add([scroll] { scroll->NextItem(); });
    scroll->leftArrowBtn = left;
    scroll->rightArrowBtn = right;
    // The arrow's face turns grey when there is no gun that way.
    scroll->leftArrow = kit::FaceOf(left)->gameObject().GetComponent<kx::Image>();
    scroll->rightArrow = kit::FaceOf(right)->gameObject().GetComponent<kx::Image>();
    (void)leftGlyph;
    (void)rightGlyph;
    // The normal colour is the one the arrows were built with, so an arrow that becomes usable
    // again looks as it did at first.
    scroll->normalBtnColor = kit::kBlue.face;
    scroll->offBtnColor = kit::kGrey.face;

    // Indicator marks: a dot per gun left and right of the current one.
    RectTransform* dots = kit::Place("Dots", page, {0, -70}, {1000, 40});
    kit::Picture(kit::Place("Current", dots, {0, 0}, {30, 30}), shapes.Disc(30), Color(1, 1, 1, 1));
    // Each side needs one dot fewer than there are guns, because at either end of the strip the
    // other guns all lie on one side. With 16 guns the left dots run from -450 to -30 and the
    // right ones from 30 to 450, so both lists are ordered from left to right. A single gun gets
    // no side dots.
    for (int j = 0; j < count - 1; ++j) {
        RectTransform* l = kit::Place("L", dots, {-30.0f * (count - 1 - j), 0}, {18, 18});
        kit::Picture(l, shapes.Disc(18), Color(1, 1, 1, 0.7f));
        scroll->circlesL.push_back(&l->transform());
        RectTransform* r = kit::Place("R", dots, {30.0f * (j + 1), 0}, {18, 18});
        kit::Picture(r, shapes.Disc(18), Color(1, 1, 1, 0.7f));
        scroll->circlesR.push_back(&r->transform());
    }

    // Skins, bullets, action area.
    auto* ui = page->gameObject().AddComponent<GunUIController>();
    ui->guns = guns;
    scroll->gunUIController = ui;
    RectTransform* info = kit::Place("Bullets", page, {0, -150}, {300, 80});
    kit::Picture(kit::Place("Icon", info, {-60, 0}, {34, 70}), shapes.Bullet(34, 70), Color(1, 1, 1, 1));
    ui->gunBulletsText = kit::Label(kit::Place("Count", info, {52, 0}, {160, 80}), "0", 60, Color(1, 1, 1, 1),
                                    kx::TextAnchor::MiddleLeft, true);
    RectTransform* skins = kit::Place("Skins", page, {0, -320}, {1040, 180});
    kit::Picture(skins, shapes.Rounded(1040, 180, 50), Color(1, 1, 1, 0.35f));
    ui->selectedSpr = shapes.Rounded(156, 156, 40);
    ui->viewSpr = shapes.Ring(156, 10);
    ui->skinsNormalColor = kit::palette::kViolet;
    // Each pass adds exactly one entry to every per-slot list, so index i means the same slot in
    // all of them; a skipped push would shift the rest. The centres run from -425 to 425 in steps
    // of 170, which leaves 14 between slots of 156 and keeps the row inside the 1040 panel.
    for (int i = 0; i < kSlots; ++i) {
        RectTransform* slot = kit::Place("Skin", skins, {-425.0f + 170.0f * i, 0}, {156, 156});
        // The slot's background starts fully transparent but takes touches, so the slot can be
        // pressed before it is marked.
        ui->skinsBtnBgImg.push_back(kit::Picture(slot, ui->selectedSpr, Color(0, 0, 0, 0), true));
        ui->skinsBtnIconImg.push_back(
            kit::Picture(kit::Place("Icon", slot, {0, 0}, {128, 128}), nullptr, Color(1, 1, 1, 1)));
        RectTransform* lock = kit::Place("Lock", slot, {0, 0}, {136, 136});
        ui->skinsBtnLocks.push_back(kit::Picture(lock, shapes.Rounded(136, 136, 34), Color(0.2f, 0.2f, 0.35f, 0.55f)));
        ui->skinsBtnLocksIconsShad.push_back(
            kit::Picture(kit::Place("Shadow", lock, {3, -4}, {60, 60}), shapes.Ring(60, 12), Color(0, 0, 0, 0.4f)));
        ui->skinsBtnLocksIcons.push_back(
            kit::Picture(kit::Place("Icon", lock, {0, 0}, {60, 60}), shapes.Ring(60, 12), Color(1, 1, 1, 1)));
        // Anchored to the slot's upper right corner and made after the icon and the lock, so it is
        // drawn over both.
        RectTransform* badge = kit::Place("New", slot, {-14, -14}, {50, 50}, {1, 1});
        kit::Picture(badge, shapes.Disc(50), Hex(0xFF4D6D));
        kit::Label(kit::Fill("Mark", badge), "!", 38, Color(1, 1, 1, 1), kx::TextAnchor::MiddleCenter, true);
        badge->gameObject().SetActive(false);
        ui->notifBtnGO.push_back(&badge->gameObject());
        auto* b = slot->gameObject().AddComponent<UIButton>();
        b->objectsToScale = {slot};
        b->onClick.Add([ui, i] { ui->TouchedSkin(i); });
        ui->skinsBtn.push_back(&slot->gameObject());
        ui->skinsButtons.push_back(b);
    }
    // The four values match the lock pictures made above: backing colour, icon colour, shadow
    // colour and the icon's shape, drawn at 60 to fit its 60 by 60 place.
    ui->lockCoins = {Color(0.35f, 0.28f, 0.05f, 0.55f), Color(1, 1, 1, 1), Color(0, 0, 0, 0.4f), shapes.Coin(60)};
    ui->lockChest = {Color(0.3f, 0.15f, 0.45f, 0.55f), kit::palette::kGold, Color(0, 0, 0, 0.4f), shapes.Star(60)};
    ui->lockVideo = {Color(0.1f, 0.25f, 0.45f, 0.55f), Hex(0x8FD3FF), Color(0, 0, 0, 0.4f), shapes.Play(60)};
    ui->lockInst = {Color(0.45f, 0.1f, 0.3f, 0.55f), Hex(0xFF7AB6), Color(0, 0, 0, 0.4f), shapes.Disc(60)};

    RectTransform* actions = kit::Place("Actions", page, {0, -560}, {560, 170});
    UIButton* buy = nullptr;
    UIButton* watch = nullptr;
    UIButton* select = nullptr;
    UIButton* follow = nullptr;
    // The captions "500" and "6" only fill the buttons at first; the controller gets both texts so
    // that it can write the real values.
    ui->buyBtnGO = ActionButton(shapes, actions, "Buy", "500", kit::kGreen, &buy, &ui->buyBtnText);
    kit::Picture(kit::Place("Coin", kit::FaceOf(buy), {-150, 0}, {80, 80}), shapes.Coin(80), Color(1, 1, 1, 1));
    ui->watchBtnGO = ActionButton(shapes, actions, "Watch", "6", kit::kOrange, &watch, &ui->watchBtnText);
    kit::Label(kit::Place("Play", kit::FaceOf(watch), {-150, 0}, {120, 100}), "\u25B6", 64, Color(1, 1, 1, 1),
               kx::TextAnchor::MiddleCenter, true);
    // This button, "IN USE" and "FROM BOXES" only tell a state: they get no click handler, so
    // their UIButton is not asked for.
    ui->noWatchBtnGO = ActionButton(shapes, actions, "NoVideo", "NO VIDEO", kit::kGrey);
    ui->selectBtnGO = ActionButton(shapes, actions, "Select", "SELECT", kit::kGreen, &select);
    ui->selectedBtnGO = ActionButton(shapes, actions, "Selected", "IN USE", kit::kGrey);
    ui->chestBtnGO = ActionButton(shapes, actions, "Chest", "FROM BOXES", kit::kPink);
    ui->followBtnGO = ActionButton(shapes, actions, "Follow", "FOLLOW", kit::kPink, &follow);
    buy->onClick.Add([ui] { ui->BuySkin(); });
    watch->onClick.Add([ui] { ui->WatchSkin(); });
    select->onClick.Add([ui] { ui->SwitchSkin(); });
    follow->onClick.Add([ui] { ui->FollowSkin(); });
    // Six of the seven stacked buttons are switched off. "IN USE" is left on, so exactly one shows
    // until the controller chooses.
    for (kx::GameObject* go :
         {ui->buyBtnGO, ui->watchBtnGO, ui->noWatchBtnGO, ui->selectBtnGO, ui->chestBtnGO, ui->followBtnGO})
        go->SetActive(false);

    UIButton* share = kit::MakeButton(shapes, page, "Share", {330, -820}, {320, 140}, "SHARE", 64, kit::kOrange);
    ui->sharingBtnGO = &share->gameObject();
    share->onClick.Add([ui] { ui->MakeScreenShot(); });

    // Where the last share went, with a way to open the folder.
    RectTransform* toast = kit::Place("Saved", page, {0, -697}, {1040, 100});
    kit::Picture(toast, shapes.Rounded(1040, 100, 40), Color(0.16f, 0.1f, 0.38f, 0.6f));
    kx::Text* savedText = kit::Label(kit::Place("Text", toast, {-130, 0}, {760, 100}), "", 30, Color(1, 1, 1, 1),
                                     kx::TextAnchor::MiddleCenter, true);
    UIButton* open = kit::MakeButton(shapes, toast, "Open", {390, 0}, {250, 90}, "OPEN", 44, kit::kBlue);
    open->onClick.Add([] {
        // Without a profile manager a press does nothing.
        if (DataManager* dm = DataManager::instance()) dm->OpenUrl("file://" + SnapshotFolder::Folder().string());
    });
    toast->gameObject().SetActive(false);

    ShopScreenShot* shot = ShopScreenShot::Create(ShopScreenShot::kDefaultSize, kSnapshotLayer);
    ui->screenShot = shot;
    ui->sharingAddGO = shot->decoration;
    kx::GameObject* toastGO = &toast->gameObject();
    // An empty path means that the picture could not be saved. The two pointers are captured by
    // value because the locals are gone when the callback runs. No timer hides the toast; it stays
    // until the page closes.
    shot->onSaved = [toastGO, savedText](const std::string& where) {
        toastGO->SetActive(true);
        savedText->SetText(where.empty() ? "Could not save the picture" : SavedLines(where));
    };

    ui->onBackToMain = [menu] { menu->BackToMain(); };
    ui->onSkinBought = [menu](int cost) { menu->SkinBought(cost); };

    // The 3D rig follows the page.
    struct RigFollow : kx::Component {
        kx::GameObject* rig = nullptr;
        kx::GameObject* toast = nullptr;
        void OnEnable() override { rig->SetActive(true); }
        // Hiding the toast here keeps an old message from greeting the player on the next visit.
        void OnDisable() override {
            rig->SetActive(false);
            toast->SetActive(false);
        }
    };
    auto* follow2 = page->gameObject().AddComponent<RigFollow>();
    // Both fields must be set before the page is first shown, since the handlers use them without
    // a test.
    follow2->rig = rig;
    follow2->toast = toastGO;
    return &page->gameObject();
}

}  // namespace kestrix

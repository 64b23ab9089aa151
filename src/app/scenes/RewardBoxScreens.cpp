/*
 * Builds the two reward screens, hidden at first, and ties them to the menu through pointers and
 * callbacks. BuildRewardBoxes sets up one gun stage, then for both screens creates the holder with
 * its opener, switches the holder off, lets Layout add the common parts and finally adds what
 * differs. From then on, clicks and menu hooks lead into the opener. The gun renderer, its
 * material and its picture are shared by both screens, so a change made for one shows in the
 * other.
 */
#include "app/scenes/RewardBoxScreens.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "app/scenes/SpriteArt.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "level/Guns.h"
#include "profile/DataManager.h"
#include "screens/ChestFreeOpener.h"
#include "screens/ChestStarOpener.h"
#include "screens/CloudProgressNodeScript.h"
#include "screens/StartCanvasController.h"
#include "ui/UIButton.h"
#include "ui/UIButtonManager.h"

namespace kestrix {
namespace {

using kit::Hex;
using kx::Color;
using kx::RectTransform;
using kx::Vector2;

constexpr int kBoxGunLayer = 21;  // the reward gun, seen only by the boxes' camera
constexpr int kGunW = 720, kGunH = 480;
constexpr kx::Vector2 kCloseAt{-90, -250};  // from the top-right corner, clear of the coin balance

// The box picture in its own colours: a wooden chest with a gold band and lock. Tinted black it is
// the closed box's silhouette.
std::shared_ptr<kx::Sprite> ChestArt(Color body, Color lid) {
    // The pictures are kept for the life of the program and the slot is picked from the body's red
    // alone: 0xFFB23F has red 1.0 and takes slot 0, 0x9B8CFF has about 0.61 and takes slot 1. The
    // lid plays no part, so a third colour pair would get back one of these two pictures.
    static std::shared_ptr<kx::Sprite> cache[2];
    const int which = body.r > 0.9f ? 0 : 1;
    if (cache[which]) return cache[which];
    const int w = 360, h = 300;
    auto tex = std::make_shared<kx::Texture>(w, h);
    const Color band = Hex(0xFFD23F), dark = Hex(0x5A2E0E);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;  // y up from the bottom
            const float a = SpriteArt::Coverage(SpriteArt::RoundedDistance(px, py, w, h, 36));
            // Later steps paint over earlier ones: wood, dark seam, gold band, lock, keyhole. With
            // h at 300 the seam is centred at 174 and the lock at 165, so the lock of radius 34
            // sits across the seam.
            Color c = py > h * 0.58f ? lid : body;
            if (std::abs(py - h * 0.58f) < 7) c = dark;
            if (std::abs(px - w * 0.5f) < 22) c = band;
            const float lock = std::hypot(px - w * 0.5f, py - h * 0.55f) - 34;
            // The distance is negative inside the lock. At the rim the mix is 0, the band's gold;
            // towards the centre it nears 1, the darker gold.
            if (lock < 0) c = glm::mix(band, Hex(0xE09A12), std::clamp(-lock / 34.0f, 0.0f, 1.0f));
            if (std::hypot(px - w * 0.5f, py - h * 0.55f) < 9) c = dark;
            // Alpha goes in last because the assignments above replace the whole colour, alpha
            // included.
            c.a = a;
            tex->SetPixel(x, y, c);
        }
    tex->Apply();
    cache[which] = kx::Sprite::Create(tex);
    return cache[which];
}

// What Layout hands back: the holder is what gets shown and hidden, and the card takes the
// caller's own parts.
struct Common {
    kx::GameObject* holder;
    RectTransform* card;
};

// The parts both screens share, configured on `o`.
Common Layout(kit::Shapes& shapes, ChestOpener* o, StartCanvasController* menu, Guns* guns,
              const std::shared_ptr<kx::RenderTexture>& gunRT, kx::MeshRenderer* gunMF,
              const std::shared_ptr<kx::Material>& gunMat, Color chestBody, Color chestLid) {
    o->startCanvasController = menu;
    o->guns = guns;
    o->gunMF = gunMF;
    o->gunChestMat = gunMat;
    RectTransform* holder = o->gameObject().GetComponent<RectTransform>();
    // The dim and its full-screen button sit on the holder itself, beneath the card. The callers
    // attach Close to the button after Layout returns.
    o->closerImg = kit::Picture(holder, nullptr, o->normalCloserColor, true);
    o->closerBtn = holder->gameObject().AddComponent<UIButton>();
    o->closerBtn->soundType = UIButtonManager::ButtonSoundType::None;
    o->closerBtn->transition = kx::Button::Transition::None;  // the dim keeps its own tint
    RectTransform* card = kit::Fill("Content", holder);

    RectTransform* ribbon = kit::Place("Ribbon", card, {0, 560}, ChestOpener::kRibbonClosed);
    kit::Picture(ribbon, shapes.Rounded(898, 112, 56), kit::palette::kViolet);
    o->pattern = ribbon;
    o->nameText = kit::ShadowedCaption(ribbon, "FREE BOX", 68);

    // The box is a child of the silhouette and 20 units narrower on either side, 420 against 460,
    // so the silhouette forms a rim around it and carries it along when moved.
    RectTransform* shadow = kit::Place("Silhouette", card, {0, 160}, {460, 383});
    o->chestShadowImg = kit::Picture(shadow, ChestArt(chestBody, chestLid), Color(0, 0, 0, 1));
    o->chestImg =
        kit::Picture(kit::Place("Box", shadow, {0, 0}, {420, 350}), ChestArt(chestBody, chestLid), Color(0, 0, 0, 1));
    // The render target's size times 1.3, 936 by 624, keeps the 3:2 shape, so the gun is not
    // stretched.
    o->gunImg = kit::Picture(kit::Place("Gun", card, {0, 180}, {kGunW * 1.3f, kGunH * 1.3f}),
                             kx::Sprite::Create(gunRT->texture()), Color(1, 1, 1, 1));
    RectTransform* coins = kit::Place("Coins", card, {0, 170}, {600, 300});
    kit::Picture(kit::Place("Coin", coins, {0, 50}, {200, 200}), shapes.Coin(200), Color(1, 1, 1, 1));
    o->giftCoinsText = kit::Label(kit::Place("Amount", coins, {0, -110}, {600, 120}), "0", 110, Color(1, 1, 1, 1),
                                  kx::TextAnchor::MiddleCenter, true);
    o->giftCoinsGO = &coins->gameObject();
    o->sharingAddGO = &kit::Label(kit::Place("Extra", card, {0, -120}, {900, 70}), "COINS OR A NEW SKIN INSIDE!", 44,
                                  Color(1, 1, 1, 0.9f), kx::TextAnchor::MiddleCenter, true)
                           ->gameObject();

    // Open and Claim lie on the same spot, as do the video and locked buttons added by the
    // callers. The opener holds their objects to switch them; with two active, the later one would
    // cover the earlier.
    UIButton* open = kit::MakeButton(shapes, card, "Open", {0, -330}, {520, 170}, "OPEN", 88, kit::kGreen);
    open->onClick.Add([o] { o->OpenChest(); });
    o->openBtnGO = &open->gameObject();
    UIButton* claim = kit::MakeButton(shapes, card, "Claim", {0, -330}, {520, 170}, "CLAIM", 88, kit::kGreen);
    claim->onClick.Add([o] { o->ClaimGift(); });
    o->claimBtnGO = &claim->gameObject();
    o->claimPos = {0, -330};

    // Last, so it covers the box when it bursts.
    o->flashImg = kit::Picture(kit::Fill("Flash", holder), nullptr, Color(1, 1, 1, 1));
    return {&holder->gameObject(), card};
}

class MenuPreview : public kx::Component {
public:
    int which = 0;

protected:
    void Update() override {
        StartCanvasController* menu = StartCanvasController::instance();
        // The counter equals 3 on one frame, so this is a single attempt: if the menu or the
        // profile is absent then, nothing opens later either. The wait also ensures that which,
        // set after AddComponent, is in place before it is read.
        if (++frame_ != 3 || menu == nullptr) return;
        DataManager* dm = DataManager::instance();
        if (dm == nullptr) return;
        if (which == 2) {
            if (menu->cloudProgress != nullptr) menu->cloudProgress->OpenNode(2);
            return;
        }
        kx::GameObject* node = which == 0 ? menu->chestFreeNode : menu->chestStarNode;
        if (which == 0) dm->SetGiftFree(1);
        // Tops the count up without lowering it: a profile that already has more stars keeps them.
        if (which == 1) dm->SetCurChestStars(std::max(dm->curChestStars(), ChestStarOpener::kStarsToOpen));
        if (node == nullptr) return;
        node->SetActive(true);
        if (auto* o = node->GetComponent<ChestOpener>()) o->OpenChest();
    }

private:
    int frame_ = 0;
};

}  // namespace

void AddMenuPreview(int which) {
    auto* p = kx::GameObject::Create("MenuPreview")->AddComponent<MenuPreview>();
    p->which = which;
}

// The menu must not be null, since its fields are set without a check. guns and either button may
// be null; a null button just leaves its screen without that way in.
RewardBoxes BuildRewardBoxes(kit::Shapes& shapes, RectTransform* root, StartCanvasController* menu, Guns* guns,
                             UIButton* freeButton, UIButton* starButton) {
    // One camera draws the reward gun for both screens (only one is open at a time).
    const kit::ModelStage stage =
        kit::MakeModelStage("BoxGun", {-500, 0, 0}, {0, 0, -3.4f}, kBoxGunLayer, kGunW, kGunH, -9);
    const std::shared_ptr<kx::RenderTexture>& gunRT = stage.target;
    kx::GameObject* rig = &stage.rig->gameObject();
    kx::GameObject* gunGO = kx::GameObject::Create("BoxGun");
    gunGO->transform().SetParent(&rig->transform(), false);
    gunGO->SetLayer(kBoxGunLayer);
    std::shared_ptr<kx::Material> gunMat;
    // A clone, so changes made by the box screens leave the first gun's own UI material alone.
    // With no guns or no such material it stays null. The renderer starts without a mesh.
    if (guns != nullptr && !guns->guns.empty() && guns->guns[0].gunMatUI) gunMat = guns->guns[0].gunMatUI->Clone();
    auto* gunMF = gunGO->AddComponent<kx::MeshRenderer>(nullptr, gunMat);

    RewardBoxes out;
    {
        RectTransform* holder = kit::Fill("FreeBoxScreen", root);
        auto* o = holder->gameObject().AddComponent<ChestFreeOpener>();
        // Off before Layout fills in the opener's fields, so the screen is not shown half built.
        holder->gameObject().SetActive(false);
        Common c = Layout(shapes, o, menu, guns, gunRT, gunMF, gunMat, Hex(0xFFB23F), Hex(0xE0891B));
        o->closerBtn->onClick.Add([o] { o->Close(); });
        UIButton* close =
            kit::MakeButton(shapes, c.card, "Close", kCloseAt, {130, 130}, "\u2715", 70, kit::kGrey, {1, 1});
        close->onClick.Add([o] { o->Close(); });
        o->closeBtn = close;
        RectTransform* time = kit::Place("Time", c.card, {0, -200}, {800, 90});
        o->chestTimeText = kit::Label(time, "", 60, Color(1, 1, 1, 1), kx::TextAnchor::MiddleCenter, true);
        o->chestTimeNodeGO = &time->gameObject();
        UIButton* video =
            kit::MakeButton(shapes, c.card, "Video", {0, -330}, {620, 170}, "\u25B6  OPEN NOW", 76, kit::kOrange);
        video->onClick.Add([o] { o->WatchVideo(); });
        o->videoOpenBtnGO = &video->gameObject();
        o->noVideoOpenBtnGO =
            &kit::Label(kit::Place("NoVideo", c.card, {0, -330}, {900, 120}), "NO VIDEO RIGHT NOW: COME BACK LATER", 44,
                        Color(1, 1, 1, 0.85f), kx::TextAnchor::MiddleCenter, true)
                 ->gameObject();
        menu->chestFreeNode = c.holder;
        // The menu reaches the free box through these hooks. They capture a raw opener pointer, so
        // they must not be called once the screen is destroyed.
        menu->openFreeAsAd = [o] { o->OpenAsAd(); };
        menu->freeChestTimeText = [o](std::string_view t) {
            if (o->chestTimeText == nullptr) return;
            char line[64];
            // The view need not end in a null, hence the explicit length. The prefix takes 17
            // characters, which leaves 46 for the time.
            const int n =
                std::snprintf(line, sizeof line, "NEXT FREE BOX IN %.*s", static_cast<int>(t.size()), t.data());
            // snprintf returns the length of the untruncated text: a time of 50 characters gives
            // 67 although 63 were stored. The clamp keeps the view inside the buffer and turns a
            // negative error result into empty text.
            o->chestTimeText->SetText(std::string_view(line, static_cast<size_t>(std::clamp(n, 0, 63))));
        };
        menu->freeChestReady = [o] { o->GiftReady(); };
        if (freeButton != nullptr) freeButton->onClick.Add([c] { c.holder->SetActive(true); });
        out.free = o;
    }
    {
        RectTransform* holder = kit::Fill("StarBoxScreen", root);
        auto* o = holder->gameObject().AddComponent<ChestStarOpener>();
        holder->gameObject().SetActive(false);
        Common c = Layout(shapes, o, menu, guns, gunRT, gunMF, gunMat, Hex(0x9B8CFF), Hex(0x7463E8));
        o->closerBtn->onClick.Add([o] { o->Close(); });
        UIButton* close =
            kit::MakeButton(shapes, c.card, "Close", kCloseAt, {130, 130}, "\u2715", 70, kit::kGrey, {1, 1});
        close->onClick.Add([o] { o->Close(); });
        o->closeGO = &close->gameObject();
        // Slots are pushed from left to right, so index i is the star at place i. Ten of them run
        // from -405 to 405, centred on the card; another kStarsToOpen would need another starting
        // x.
        for (int i = 0; i < ChestStarOpener::kStarsToOpen; ++i)
            o->stars.push_back(kit::Picture(kit::Place("Slot", c.card, {-405 + 90.0f * i, -200}, {80, 80}),
                                            shapes.Star(80), kit::palette::kGold));
        o->starReadyColor = kit::palette::kGold;
        o->starWaitColor = Color(1, 1, 1, 0.25f);
        // A notice in the place of the Open button: it has no click handler and cannot be pressed.
        // Its 10 is fixed text and does not follow kStarsToOpen.
        UIButton* locked =
            kit::MakeButton(shapes, c.card, "Locked", {0, -330}, {620, 170}, "COLLECT 10 \u2605", 76, kit::kGrey);
        locked->SetInteractable(false);
        o->lockedBtnGO = &locked->gameObject();
        menu->chestStarNode = c.holder;
        menu->starChestUpdate = [o] { o->UpdateStars(); };
        if (starButton != nullptr) starButton->onClick.Add([c] { c.holder->SetActive(true); });
        out.star = o;
    }
    // Needs both openers, so it comes last. Both are listed because either screen shows the one
    // gun picture.
    kit::DrawWhileShown(stage, {&out.free->gameObject(), &out.star->gameObject()});
    return out;
}

}  // namespace kestrix

/*
 * Creates the run scene's canvas and assembles its parts in code, storing pointers to the changing
 * ones in the controllers that drive them later. BuildRunUi adds the children in drawing order,
 * since later siblings cover earlier ones, and passes the star group from BuildHud to the continue
 * controller, which sits in another branch. The tutorial layer and the continue panel's balance
 * start inactive, and the panel starts at its hidden position. Two small components work by
 * themselves: one pulses its object, the other rereads the balance when enabled.
 */
#include "app/scenes/RunUi.h"

#include <cmath>
#include <string>

#include "app/scenes/ScreenKit.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "profile/DataManager.h"
#include "screens/ContinueController.h"
#include "screens/TapArea.h"
#include "screens/UIGameController.h"
#include "ui/UIButton.h"
#include "ui/UIButtonManager.h"

namespace kestrix {
namespace {

using kit::Hex;
using kx::Color;
using kx::RectTransform;
using kx::Vector2;

// A gentle breathing scale on real time: it keeps moving in the tutorial's slow motion.
class UnscaledPulse : public kx::Component {
public:
    float amount = 0.06f;
    float period = 1.1f;

protected:
    void Update() override {
        // 6.2831853 is two pi, so one full swing takes period seconds. With the defaults the scale
        // runs between 0.94 and 1.06 and first peaks at 0.275 s. The local scale is overwritten on
        // each update, so nothing else should scale this object.
        const float t = kx::Time::unscaledTime();
        const float s = 1.0f + amount * std::sin(t * 6.2831853f / period);
        transform().SetLocalScale({s, s, 1});
    }
};

// Shows the stored balance whenever it is shown.
class CoinBalanceLabel : public kx::Component {
public:
    kx::Text* label = nullptr;

protected:
    void OnEnable() override {
        // The label is assigned after AddComponent, so an enable can come before it is set. The
        // number is read on enabling alone and does not follow later changes while shown.
        if (label == nullptr) return;
        if (DataManager* dm = DataManager::instance()) label->SetText(std::to_string(dm->curCoins()));
    }
};

// A white pill with a soft shadow.
RectTransform* Pill(kit::Shapes& shapes, RectTransform* parent, const char* name, Vector2 position, Vector2 size,
                    Vector2 anchor) {
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    // The shadow is a sibling added first, so it lies behind the pill, 6 units lower. The caller
    // gets the pill alone: moving or hiding that leaves the shadow where it is. A radius of half
    // the height gives round ends.
    RectTransform* shadow = kit::Place("Shadow", parent, position + Vector2(0, -6), size, anchor);
    kit::Picture(shadow, shapes.Rounded(w, h, size.y * 0.5f), Color(0.15f, 0.08f, 0.35f, 0.18f));
    RectTransform* pill = kit::Place(name, parent, position, size, anchor);
    kit::Picture(pill, shapes.Rounded(w, h, size.y * 0.5f), Color(1, 1, 1, 0.94f));
    return pill;
}

// Positions refer to a part's centre: the ammunition pill's x of 40 + 130 is a margin of 40 plus
// half its width of 260, and the coin pill mirrors it. starsGO returns the star group, which the
// continue controller needs as well.
void BuildHud(kit::Shapes& shapes, RectTransform* root, UIGameController& hud, kx::GameObject*& starsGO) {
    // Ammunition, top left.
    RectTransform* ammo = Pill(shapes, root, "Bullets", {40 + 130, -70}, {260, 96}, {0, 1});
    kit::Picture(kit::Place("Icon", ammo, {52, 0}, {34, 64}, {0, 0.5f}), shapes.Bullet(34, 64), Color(1, 1, 1, 1));
    hud.bulletsLabel = kit::Label(kit::Place("Label", ammo, {36, 0}, {160, 80}), "9/9", 50, kit::palette::kInk,
                                  kx::TextAnchor::MiddleCenter, true);

    // Coin balance, top right.
    RectTransform* coins = Pill(shapes, root, "Coins", {-40 - 130, -70}, {260, 96}, {1, 1});
    kit::Picture(kit::Place("Icon", coins, {-78, 0}, {70, 70}), shapes.Coin(70), Color(1, 1, 1, 1));
    hud.coinsAllText = kit::Label(kit::Place("Label", coins, {30, 0}, {170, 80}), "0", 50, kit::palette::kInk,
                                  kx::TextAnchor::MiddleCenter, true);

    // Star slots, top centre.
    RectTransform* stars = kit::Place("Stars", root, {0, -78}, {330, 110}, {0.5f, 1});
    // Slots are pushed from left to right, at -105, 0 and 105, so the order in hud.stars is the
    // order on screen. They start as pale white; the gold for a won star goes to the controller
    // separately.
    for (int i = 0; i < 3; ++i) {
        RectTransform* slot = kit::Place("Star", stars, {-105.0f + 105.0f * static_cast<float>(i), 0}, {78, 78});
        hud.stars.push_back(kit::Picture(slot, shapes.Star(78), Color(1, 1, 1, 0.55f)));
    }
    hud.starsComplite = shapes.Star(100);
    hud.starColor = kit::palette::kGold;
    starsGO = &stars->gameObject();

    // The tap hand: a finger mark in a ring over a bold hint, near the bottom.
    RectTransform* hand = kit::Place("TutorTap", root, {0, 330}, {600, 300}, {0.5f, 0});
    // The ring and finger share a parent of their own so that they pulse together, while the hint
    // beside them stays still.
    RectTransform* mark = kit::Place("Mark", hand, {0, 50}, {170, 170});
    kit::Picture(mark, shapes.Ring(170, 12), Color(1, 1, 1, 0.9f));
    kit::Picture(kit::Place("Finger", mark, {0, 0}, {84, 84}), shapes.Disc(84), Color(1, 1, 1, 0.95f));
    mark->gameObject().AddComponent<UnscaledPulse>()->amount = 0.1f;
    kit::ShadowedCaption(kit::Place("Hint", hand, {0, -90}, {600, 80}), "TAP TO SHOOT", 56);
    hud.tutorTap = &hand->gameObject();
}

void BuildTutorial(RectTransform* root, RunUi& out) {
    // Added after the HUD, so it lies over it and meets the tap first while active. The hint is a
    // child: it hides with the layer, yet can also be switched by itself through tutorText.
    RectTransform* layer = kit::Fill("TutorNode", root);
    kit::Picture(layer, nullptr, Color(1, 1, 1, 0), true);  // the whole screen is the button
    out.tutorTap = layer->gameObject().AddComponent<TapArea>();
    RectTransform* hint = kit::Place("TutorText", layer, {0, 420}, {900, 140}, {0.5f, 0});
    kit::ShadowedCaption(hint, "TAP NOW!", 110, Hex(0xFFF6A8));
    hint->gameObject().AddComponent<UnscaledPulse>()->amount = 0.08f;
    out.tutorNode = &layer->gameObject();
    out.tutorText = &hint->gameObject();
    out.tutorNode->SetActive(false);
}

// A coin and a cost side by side on a button face; returns the cost label.
kx::Text* CostOnFace(kit::Shapes& shapes, RectTransform* face, float size, float fontSize) {
    // The offsets scale with the coin. At size 76 the coin's centre is at -41.8 and the text's at
    // 34.2, in a box 167.2 wide, which leaves room for longer costs. The 50 is a starting text;
    // the returned label is kept by the controller so it can be replaced.
    const int s = static_cast<int>(size);
    kit::Picture(kit::Place("Coin", face, {-size * 0.55f, 0}, {size, size}), shapes.Coin(s), Color(1, 1, 1, 1));
    RectTransform* text = kit::Place("Cost", face, {size * 0.45f, 0}, {size * 2.2f, size});
    return kit::ShadowedCaption(text, "50", fontSize);
}

void BuildContinue(kit::Shapes& shapes, RectTransform* root, ContinueController& cc) {
    const Vector2 size{860, 1040};
    // The parts below are children of this panel, so the controller brings the whole of it on
    // screen by moving cc.rt.
    RectTransform* panel = kit::Place("ContinuePanel", root, ContinueController::kHiddenPos, size);
    cc.rt = panel;
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    // Unlike the shadow of a pill, this one is a child of the panel and travels with it. It is
    // added before the body, which then covers all but the lower edge.
    kit::Picture(kit::Place("Shadow", panel, {0, -14}, size), shapes.Rounded(w, h, 60), Color(0.1f, 0.05f, 0.3f, 0.3f));
    kit::Picture(kit::Fill("Body", panel), shapes.Rounded(w, h, 60), Hex(0xF4F1FF), true);

    // The banner fades in once the panel has landed.
    RectTransform* banner = kit::Place("Banner", panel, {0, 430}, {700, 140});
    auto bannerSprite = shapes.Rounded(700, 140, 70);
    cc.glitchImage = kit::Picture(banner, bannerSprite, Color(1, 1, 1, 0));
    kit::Picture(kit::Fill("Tint", banner), bannerSprite, Hex(0xFF6F9C));
    kit::ShadowedCaption(kit::Place("Title", panel, {0, 434}, {700, 130}), "CONTINUE?", 84, kit::palette::kInk);

    // The countdown ring around a heart.
    RectTransform* ringHolder = kit::Place("Countdown", panel, {0, 185}, {300, 300});
    // The pale ring is the track. The coloured ring over it uses the same sprite and size, so as
    // its fill shrinks the track appears exactly beneath.
    kit::Picture(ringHolder, shapes.Ring(300, 28), Hex(0xDCD6F7));
    RectTransform* ring = kit::Fill("Ring", ringHolder);
    cc.closerImage = kit::Picture(ring, shapes.Ring(300, 28), Hex(0x7C6CF2));
    // The Filled type is what makes the fill method and origin count: the ring is drawn as an arc
    // around the centre, starting at the top.
    cc.closerImage->SetType(kx::Image::Type::Filled);
    cc.closerImage->SetFillMethod(kx::Image::FillMethod::Radial360);
    cc.closerImage->SetFillOrigin(kx::Image::kOriginTop);
    kit::Label(kit::Fill("Heart", ringHolder), "\u2665", 170, Hex(0xFF5C8A), kx::TextAnchor::MiddleCenter, true);

    // The balance, shown while the panel is up.
    RectTransform* balance = kit::Place("Balance", panel, {0, 0}, {400, 70});
    kit::Picture(kit::Place("Coin", balance, {-60, 0}, {56, 56}), shapes.Coin(56), Color(1, 1, 1, 1));
    auto* balanceLabel = balance->gameObject().AddComponent<CoinBalanceLabel>();
    balanceLabel->label = kit::Label(kit::Place("Label", balance, {40, 0}, {140, 64}), "0", 48, kit::palette::kSoftInk,
                                     kx::TextAnchor::MiddleLeft, true);
    balanceLabel->label->rectTransform()->SetPivot({0, 0.5f});
    cc.coinsGO = &balance->gameObject();
    // Switched off after the label is set, so turning it on later runs OnEnable with a label
    // present and shows the current balance.
    cc.coinsGO->SetActive(false);

    // Video layout: video, small coin, decline. Big-coin layout: big coin, decline.
    UIButton* watch =
        kit::MakeButton(shapes, panel, "Watch", {0, -135}, {640, 150}, "\u25B6  FREE REVIVE", 58, kit::kGreen);
    cc.watchBtnRT = watch->gameObject().GetComponent<RectTransform>();
    UIButton* buy = kit::MakeButton(shapes, panel, "Buy", {0, -305}, {460, 130}, "", 56, kit::kOrange);
    cc.buyBtnRT = buy->gameObject().GetComponent<RectTransform>();
    // The button's own caption is empty, and the coin and cost go on its face instead, so they
    // follow the face when the button animates it.
    cc.continueCostText = CostOnFace(shapes, kit::FaceOf(buy), 76, 60);
    // This overlaps the video button: it spans -230 to -60 and the video button -210 to -60. The
    // two layouts must therefore not be shown together; their top edges agree, so either starts at
    // the same height.
    UIButton* big = kit::MakeButton(shapes, panel, "BuyBig", {0, -145}, {640, 170}, "", 70, kit::kOrange);
    cc.buyBigBtnRT = big->gameObject().GetComponent<RectTransform>();
    RectTransform* bigFace = kit::FaceOf(big);
    kit::ShadowedCaption(kit::Place("Revive", bigFace, {-130, 0}, {300, 120}), "REVIVE", 70);
    RectTransform* bigCost = kit::Place("Price", bigFace, {150, 0}, {260, 120});
    cc.continueCostBigText = CostOnFace(shapes, bigCost, 84, 70);
    buy->soundType = big->soundType = UIButtonManager::ButtonSoundType::BtnBuy;

    RectTransform* no = kit::Place("No", panel, {0, -445}, {420, 100});
    // The transparent picture is the touch area, 420 by 100. The words sit on a child face, and
    // that face is what scales on a press, so the area itself keeps its size.
    kit::Picture(no, nullptr, Color(1, 1, 1, 0), true);
    RectTransform* noFace = kit::Fill("Face", no);
    kit::Label(noFace, "NO THANKS", 46, kit::palette::kSoftInk, kx::TextAnchor::MiddleCenter, true);
    auto* noButton = no->gameObject().AddComponent<UIButton>();
    noButton->transition = kx::Button::Transition::None;
    noButton->objectsToScale = {noFace};
    cc.noBtnRT = no;

    // The handlers keep a plain pointer, so the controller must live as long as the buttons; it
    // sits on the panel's parent. Both buy buttons call the same Buy, so they cannot differ in
    // what they charge through this call.
    ContinueController* c = &cc;
    watch->onClick.Add([c] { c->WatchAD(); });
    buy->onClick.Add([c] { c->Buy(); });
    big->onClick.Add([c] { c->Buy(); });
    noButton->onClick.Add([c] { c->ClosePressed(); });
}

}  // namespace

RunUi BuildRunUi() {
    RunUi out;
    kit::Shapes& shapes = kit::Shapes::Shared();
    // Created before the first UIButton of this UI is added.
    kx::GameObject::Create("UIButtonManager")->AddComponent<UIButtonManager>();

    out.canvas = kx::Canvas::Create("RunUI");
    out.canvas->SetSortingOrder(kRunUiSortingOrder);
    RectTransform* root = out.canvas->gameObject().GetComponent<RectTransform>();

    // The first child of the canvas, hence behind the HUD: it darkens the course but not the
    // labels or the panel.
    RectTransform* closer = kit::Fill("Closer", root);
    kx::Image* closerImage = kit::Picture(closer, nullptr, Color(0, 0, 0, 0));

    RectTransform* hudRoot = kit::Fill("HUD", root);
    auto* hud = hudRoot->gameObject().AddComponent<UIGameController>();
    hud->closer = closerImage;
    // Both ends have the same red, green and blue and differ in alpha, 0 against 0.62, so a blend
    // between them changes the opacity without shifting the hue.
    hud->closerColorFrom = Color(0.16f, 0.10f, 0.34f, 0);
    hud->closerColorTo = Color(0.16f, 0.10f, 0.34f, 0.62f);
    kx::GameObject* starsGO = nullptr;
    BuildHud(shapes, hudRoot, *hud, starsGO);
    out.hud = hud;

    BuildTutorial(root, out);

    RectTransform* continueRoot = kit::Fill("Continue", root);
    auto* cc = continueRoot->gameObject().AddComponent<ContinueController>();
    BuildContinue(shapes, continueRoot, *cc);
    // The stars belong to the HUD branch, so the controller gets them here, once both branches
    // exist.
    cc->starsGO = starsGO;
    out.continueController = cc;
    return out;
}

}  // namespace kestrix

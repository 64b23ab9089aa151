/*
 * Lays out three pages, an offer, a comparison and a closing note, and connects them to a
 * CloudProgressNodeScript. Page makes the common frame and reports its root through a pointer in
 * the script, while Line adds the texts. The buttons call nothing but the script's Next and
 * CloseAll, so which page shows is decided there. All pages start hidden.
 */
#include "app/scenes/CloudPanel.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/CloudProgressNodeScript.h"
#include "screens/StartCanvasController.h"
#include "ui/UIButton.h"

namespace kestrix {
namespace {

using kx::Color;
using kx::RectTransform;
using kx::Vector2;

// A dimmed page with a card and its title; hidden. `node` receives the page.
RectTransform* Page(kit::Shapes& shapes, RectTransform* root, const char* name, const std::string& title,
                    kx::GameObject** node) {
    RectTransform* holder = kit::Fill(name, root);
    kit::Picture(holder, nullptr, Color(0.08f, 0.04f, 0.2f, 0.55f), true);
    const Vector2 size{880, 860};
    // The shadow is the parent and the face sits 10 units off it at the same size, so a strip of
    // the shadow stays visible. Both must keep the same size and corner radius.
    RectTransform* shadow = kit::Place("Card", holder, {0, 0}, size);
    kit::Picture(shadow, shapes.Rounded(880, 860, 56), Color(0.15f, 0.08f, 0.35f, 0.22f), true);
    RectTransform* card = kit::Place("Face", shadow, {0, 10}, size);
    kit::Picture(card, shapes.Rounded(880, 860, 56), kit::palette::kCard);
    // 430 is half the card's height of 860, which sets the ribbon on the card's edge instead of
    // inside it.
    RectTransform* ribbon = kit::Place("Title", card, {0, 430}, {720, 120});
    kit::Picture(ribbon, shapes.Rounded(720, 120, 56), kit::palette::kViolet);
    kit::ShadowedCaption(ribbon, title, 60);
    holder->gameObject().SetActive(false);
    *node = &holder->gameObject();
    // The caller gets the face, so that its content lies on the card. The page as a whole, which
    // is what gets shown or hidden, is reachable through `node`.
    return card;
}

// The box is one and a half times the text size high, so size 50 gets 75 units. Its width of 800
// leaves 40 on either side of the 880 card.
kx::Text* Line(RectTransform* card, Vector2 pos, const std::string& text, float size,
               Color color = kit::palette::kInk) {
    return kit::Label(kit::Place("Line", card, pos, {800, size * 1.5f}), text, size, color,
                      kx::TextAnchor::MiddleCenter, true);
}

}  // namespace

CloudProgressNodeScript* BuildCloudPanel(kit::Shapes& shapes, RectTransform* root, StartCanvasController* menu) {
    RectTransform* host = kit::Fill("CloudProgress", root);
    auto* panel = host->gameObject().AddComponent<CloudProgressNodeScript>();
    // May be null, as may the link back at the end. A panel built without a menu still gets all
    // its pages and buttons.
    panel->sc = menu;

    RectTransform* p1 = Page(shapes, host, "Offer", "CLOUD SAVE", &panel->node1);
    Line(p1, {0, 200}, "\u2601", 160, kit::palette::kViolet);
    Line(p1, {0, 30}, "Keep your level and skins", 50);
    Line(p1, {0, -40}, "safe in your cloud folder.", 50);
    UIButton* go = kit::MakeButton(shapes, p1, "Next", {150, -280}, {340, 150}, "NEXT", 66, kit::kGreen);
    // Captures the bare pointer. The button sits below the same host object that carries the
    // panel. The second page calls the same Next without an argument, so the panel itself must
    // keep track of the step.
    go->onClick.Add([panel] { panel->Next(); });
    UIButton* later = kit::MakeButton(shapes, p1, "Later", {-200, -280}, {300, 150}, "LATER", 58, kit::kGrey);
    later->onClick.Add([panel] { panel->CloseAll(); });

    RectTransform* p2 = Page(shapes, host, "Compare", "YOUR PROGRESS", &panel->node2);
    // Two columns at x -200 and 200 under their headings, with the row names between them at x 0.
    // The values below use the same x and y, so a moved column or row has to be changed in both
    // places.
    Line(p2, {-200, 250}, "DEVICE", 50, kit::palette::kSoftInk);
    Line(p2, {200, 250}, "CLOUD", 50, kit::palette::kSoftInk);
    Line(p2, {0, 130}, "LEVEL", 44, kit::palette::kSoftInk);
    Line(p2, {0, -60}, "SKINS", 44, kit::palette::kSoftInk);
    // The four value texts are kept in the panel so that it can fill them in later. "1" and "-"
    // are only what they show until then.
    panel->levelCurText = Line(p2, {-200, 130}, "1", 84);
    panel->levelCloudText = Line(p2, {200, 130}, "-", 84);
    panel->skinsCurText = Line(p2, {-200, -60}, "1", 84);
    panel->skinsCloudText = Line(p2, {200, -60}, "-", 84);
    UIButton* merge = kit::MakeButton(shapes, p2, "Merge", {150, -280}, {340, 150}, "SYNC", 66, kit::kGreen);
    merge->onClick.Add([panel] { panel->Next(); });
    UIButton* close = kit::MakeButton(shapes, p2, "Close", {-200, -280}, {300, 150}, "LATER", 58, kit::kGrey);
    close->onClick.Add([panel] { panel->CloseAll(); });

    RectTransform* p3 = Page(shapes, host, "Done", "ALL SET!", &panel->node3);
    Line(p3, {0, 160}, "\u2713", 180, Color(0.3f, 0.82f, 0.42f, 1));
    Line(p3, {0, -20}, "Your skins are on both sides now.", 46);
    UIButton* done = kit::MakeButton(shapes, p3, "Done", {0, -280}, {400, 150}, "DONE", 66, kit::kGreen);
    // The last page has no next step, so its single button closes the panel.
    done->onClick.Add([panel] { panel->CloseAll(); });

    if (menu != nullptr) menu->cloudProgress = panel;
    return panel;
}

}  // namespace kestrix

/*
 * Lays out a tree of UI elements into a flat back-to-front list, then draws that list or searches
 * it from the end for the topmost hit. Rebuild fills elements_ through the recursive Visit, which
 * combines matrices and CanvasGroup settings on the way down. Raycast reads whatever the last
 * Rebuild left, while DrawOverlay rebuilds first. Size and scale are taken from the root canvas,
 * so nested canvases share its units. Enabled canvases are kept in a static registry that active()
 * sorts.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/ComponentCast.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/window/Screen.h"

namespace kx {
namespace {

std::vector<Canvas*>& Registry() {
    static auto* list = new std::vector<Canvas*>();  // never freed: canvases may die during static teardown
    return *list;
}

// A point is scaled first, then rotated, then moved, so an element's own scale does not shift its
// position.
Matrix4 LocalMatrix(const Transform& t) {
    return glm::translate(Matrix4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
           glm::scale(Matrix4(1.0f), t.localScale());
}

// The x, y of a screen point in an element's local plane; false for a flattened element.
bool ToLocal(const Matrix4& m, Vector2 p, Vector2& local) {
    // Inverts the 2D part of the matrix; glm indexes the column first. With scale 2 and
    // translation (100, 50), the point (140, 90) gives det 4 and local (20, 20).
    const float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
    const float det = a * d - b * c;
    // Written as a negated test so that a NaN determinant is rejected too.
    if (!(std::abs(det) > 1e-12f)) return false;
    const float x = p.x - m[3][0], y = p.y - m[3][1];
    local = {(d * x - b * y) / det, (-c * x + a * y) / det};
    return true;
}

}  // namespace

Canvas* Canvas::Create(std::string name) {
    RectTransform* rt = RectTransform::Create(std::move(name));
    return rt->gameObject().AddComponent<Canvas>();
}

// registered_ and elements_ are not copied: the copy joins the registry in its own OnEnable, and
// the old list points at the original's graphics.
Canvas::Canvas(const Canvas& other)
    : Cloneable<Canvas>(other),
      ScreenOverlay(other),
      renderMode(other.renderMode),
      referenceResolution(other.referenceResolution),
      matchWidthOrHeight(other.matchWidthOrHeight),
      screenSizeOverride(other.screenSizeOverride) {}

Canvas::~Canvas() {
    // OnDisable has normally removed the canvas already; this covers one destroyed while still
    // registered, which would leave dangling pointers behind.
    if (!registered_) return;
    std::erase(Registry(), this);
    RenderSystem::RemoveOverlay(this);
}

void Canvas::Awake() { RectTransform::Of(gameObject()); }

void Canvas::OnEnable() {
    EventSystem::Instance();  // pointers reach the UI from now on
    if (!registered_) Registry().push_back(this);
    registered_ = true;
    RenderSystem::AddOverlay(this);
}

void Canvas::OnDisable() {
    std::erase(Registry(), this);
    registered_ = false;
    RenderSystem::RemoveOverlay(this);
}

std::span<Canvas* const> Canvas::active() {
    auto& list = Registry();
    // Insertion sort: stable, allocation-free, and the list is nearly always sorted already.
    for (size_t i = 1; i < list.size(); ++i)
        for (size_t k = i; k > 0 && list[k - 1]->overlayOrder > list[k]->overlayOrder; --k)
            std::swap(list[k - 1], list[k]);
    // The span views the registry itself, so enabling or disabling a canvas while holding it can
    // invalidate it.
    return list;
}

bool Canvas::isRootCanvas() const {
    const Transform* p = transform().parent();
    return p == nullptr || p->gameObject().GetComponent<RectTransform>() == nullptr;
}

// Keeps climbing past the first canvas found, so the outermost one wins; the walk ends at the
// first ancestor without a RectTransform.
const Canvas& Canvas::rootCanvas() const {
    const Canvas* root = this;
    for (const Transform* t = transform().parent(); t != nullptr; t = t->parent()) {
        const GameObject& o = t->gameObject();
        if (o.GetComponent<RectTransform>() == nullptr) break;
        if (const Canvas* c = o.GetComponent<Canvas>()) root = c;
    }
    return *root;
}

Vector2 Canvas::screenSize() const {
    const Canvas& root = rootCanvas();
    if (root.screenSizeOverride.x > 0 && root.screenSizeOverride.y > 0) return root.screenSizeOverride;
    // At least one pixel each way, because DrawOverlay divides by this size.
    return {static_cast<float>(std::max(Screen::width(), 1)), static_cast<float>(std::max(Screen::height(), 1))};
}

float Canvas::ScaleFactorFor(Vector2 screen, Vector2 reference, float match) {
    if (!(screen.x > 0 && screen.y > 0 && reference.x > 0 && reference.y > 0)) return 1.0f;
    const float m = std::clamp(match, 0.0f, 1.0f);
    const float logW = std::log2(screen.x / reference.x);
    const float logH = std::log2(screen.y / reference.y);
    return std::exp2(logW + (logH - logW) * m);
}

float Canvas::scaleFactor() const {
    const Canvas& root = rootCanvas();
    return ScaleFactorFor(screenSize(), root.referenceResolution, root.matchWidthOrHeight);
}

Rect Canvas::rootRect() const {
    if (isWorldSpace()) {
        const RectTransform* rt = rootCanvas().gameObject().GetComponent<RectTransform>();
        if (rt == nullptr) return {};
        const Vector2 size = rt->sizeDelta(), pivot = rt->pivot();
        return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    }
    // With match 0 and a 1080 x 1920 reference, a 1080 x 2400 screen has scale 1 and gives (-540,
    // -1200, 1080, 2400): the extra height becomes extra canvas units.
    const Vector2 size = screenSize() / scaleFactor();
    return {-0.5f * size.x, -0.5f * size.y, size.x, size.y};
}

void Canvas::DriveRoot() {
    if (renderMode == RenderMode::WorldSpace) return;  // placed in the scene by its owner
    Transform& t = transform();
    const Vector2 screen = screenSize();
    const float s = scaleFactor();
    // The root rectangle is centred on its origin, so half the screen size puts its lower-left
    // corner at pixel (0, 0).
    const Vector3 position(0.5f * screen.x, 0.5f * screen.y, 0);
    const Vector3 scale(s, s, 1);
    // Each value is written only when it differs, so a steady layout leaves the Transform
    // untouched.
    if (t.localPosition() != position) t.SetLocalPosition(position);
    if (t.localScale() != scale) t.SetLocalScale(scale);
    if (t.localRotation() != Quaternion(1, 0, 0, 0)) t.SetLocalRotation(Quaternion(1, 0, 0, 0));
}

// Groups are folded in before the graphics are listed, so a CanvasGroup affects its own object
// whatever the component order. alpha and blocks are passed by value, which keeps one branch's
// groups from reaching its siblings. Nested groups of 0.5 and 0.5 give 0.25.
void Canvas::Visit(const RectTransform& rt, const Rect& rect, const Matrix4& world, float alpha, bool blocks) {
    const GameObject& go = rt.gameObject();
    const int count = go.componentCount();
    for (int i = 0; i < count; ++i)
        if (const auto* g = ComponentCast<const CanvasGroup>(go.GetComponentAt(i)); g && g->enabled()) {
            alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
            blocks = blocks && g->blocksRaycasts;
        }
    for (int i = 0; i < count; ++i)
        if (auto* g = ComponentCast<Graphic>(go.GetComponentAt(i)); g && g->isActiveAndEnabled())
            elements_.push_back({g, world, rect, alpha, blocks});
    const Transform& t = rt.transform();
    for (int i = 0; i < t.childCount(); ++i) {
        const GameObject& child = t.GetChild(i)->gameObject();
        if (!child.activeSelf() || child.isDestroyed()) continue;
        const RectTransform* crt = child.GetComponent<RectTransform>();
        if (crt == nullptr) continue;
        // An enabled nested canvas lists its own branch, so descending here would draw it twice.
        // With its Canvas component disabled, the branch belongs to this canvas.
        if (const Canvas* nested = child.GetComponent<Canvas>(); nested && nested->enabled()) continue;
        // Runs before the child's rectangle and Transform are read for the recursive call; keep
        // this order.
        crt->SyncWith(rect);
        Visit(*crt, crt->RectIn(rect), world * LocalMatrix(crt->transform()), alpha, blocks);
    }
}

void Canvas::Rebuild() {
    // Cleared before the early return, so an inactive canvas leaves no stale graphics to hit or
    // draw.
    elements_.clear();
    const RectTransform* rt = gameObject().GetComponent<RectTransform>();
    if (rt == nullptr || !gameObject().activeInHierarchy()) return;
    rt->SyncChain();
    float alpha = 1;
    bool blocks = true;
    if (!isRootCanvas()) {
        // A nested canvas starts with the groups of the branch it sits in.
        for (const Transform* p = transform().parent(); p != nullptr; p = p->parent())
            if (const auto* g = p->gameObject().GetComponent<CanvasGroup>(); g && g->enabled()) {
                // Only ancestors are counted here; Visit adds the groups on this object itself.
                alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
                blocks = blocks && g->blocksRaycasts;
            }
    }
    Visit(*rt, rt->rect(), transform().localToWorldMatrix(), alpha, blocks);
}

Graphic* Canvas::Raycast(Vector2 p) const {
    if (isWorldSpace()) return nullptr;  // its elements are not in screen pixels
    // The last element drawn is on top, so the search runs backwards and the first hit wins.
    // Elements that do not block are passed over, letting one beneath take the point.
    for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
        if (!it->blocksRaycasts || !it->graphic->raycastTarget) continue;
        Vector2 local;
        if (ToLocal(it->toScreen, p, local) && it->graphic->HitsLocalPoint(local, it->rect)) return it->graphic;
    }
    return nullptr;
}

void Canvas::DrawOverlay(SpriteBatch& batch, int width, int height) {
    if (isWorldSpace()) return;  // not drawn: UI is drawn only over the screen
    Rebuild();
    if (elements_.empty() || width <= 0 || height <= 0) return;
    const Vector2 screen = screenSize();
    // Maps layout pixels to the real target, which can differ under screenSizeOverride: a 1080 x
    // 1920 layout drawn at 540 x 960 gives (0.5, 0.5).
    const Vector2 fit(static_cast<float>(width) / screen.x, static_cast<float>(height) / screen.y);
    const bool exact = fit.x == 1.0f && fit.y == 1.0f;
    const Matrix4 fitMatrix = glm::scale(Matrix4(1.0f), Vector3(fit, 1));
    UiDrawContext ctx;
    ctx.batch = &batch;
    ctx.scratch = &scratch_;
    ctx.pixelsPerUnit = scaleFactor() * fit.y;
    batch.SetMaterial(nullptr);
    for (const Element& e : elements_) {
        // The fit goes on the left because it acts on pixels, after the element's own matrix; an
        // exact match skips the multiplication.
        ctx.toScreen = exact ? e.toScreen : fitMatrix * e.toScreen;
        ctx.rect = e.rect;
        ctx.alpha = e.alpha;
        e.graphic->Draw(ctx);
    }
}

}  // namespace kx

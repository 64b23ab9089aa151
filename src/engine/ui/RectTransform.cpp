/*
 * Lays each rectangle out against its parent's and keeps the Transform's local x and y in step
 * with the anchors, in both directions. Sizes are not cached: rect() works them out through the
 * parents each time. The last position written is remembered, so SyncWith can tell an outside move
 * of the Transform, which it adopts as the anchored position, from a layout change, which Drive
 * writes out. Setters therefore sync first, change their value, then drive.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Logger.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/window/Screen.h"

namespace kx {
namespace {
constexpr int kMaxDepth = 64;
}

RectTransform* RectTransform::Create(std::string name, RectTransform* parent) {
    GameObject* o = GameObject::Create(std::move(name), parent ? &parent->transform() : nullptr);
    return o->AddComponent<RectTransform>();
}

RectTransform& RectTransform::Of(GameObject& object) {
    if (auto* rt = object.GetComponent<RectTransform>()) return *rt;
    return *object.AddComponent<RectTransform>();
}

void RectTransform::OnDestroy() {
    if (EventSystem* es = EventSystem::current()) es->Forget(gameObject());
}

RectTransform* RectTransform::parentRect() const {
    Transform* p = transform().parent();
    return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const {
    for (Transform* t = &transform(); t != nullptr; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<Canvas>()) return c;
    return nullptr;
}

// A canvas sets its own rectangle only at the top; below another RectTransform it is laid out by
// its anchors like any element.
Canvas* RectTransform::DrivingCanvas() const {
    Canvas* c = gameObject().GetComponent<Canvas>();
    return c != nullptr && parentRect() == nullptr ? c : nullptr;
}

// Without a parent rectangle the result is empty, so anchors add nothing and the size is just
// sizeDelta.
Rect RectTransform::ParentRect() const {
    const RectTransform* p = parentRect();
    return p ? p->rect() : Rect{};
}

Rect RectTransform::RectIn(const Rect& parent) const {
    if (const Canvas* c = DrivingCanvas()) return c->rootRect();
    // In a parent 800 wide, anchors 0 and 1 with a sizeDelta of -20 give 780. The origin is the
    // pivot, so a pivot of 0.5 puts the left edge at -390.
    const Vector2 size = parent.size() * (anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Rect RectTransform::rect() const { return RectIn(ParentRect()); }

void RectTransform::Drive(const Rect& parent) const {
    Transform& t = transform();
    const Vector3 lp = t.localPosition();
    // The anchor point is blended by the pivot, then offset. In a parent spanning -400 to 400,
    // both anchors at 1 and an anchored x of -10 give 390.
    const Vector2 want = parent.min() + parent.size() * glm::mix(anchorMin_, anchorMax_, pivot_) + anchoredPosition_;
    // Unchanged positions are not written again, and z stays as the Transform has it.
    if (!hasWritten_ || want.x != lp.x || want.y != lp.y) t.SetLocalPosition({want.x, want.y, lp.z});
    written_ = want;
    hasWritten_ = true;
}

void RectTransform::SyncWith(const Rect& parent) const {
    if (Canvas* c = DrivingCanvas()) {
        c->DriveRoot();
        return;
    }
    const Vector3 lp = transform().localPosition();
    // Before the first write there is nothing to compare with, so the Transform's initial x and y
    // are replaced by the layout, not adopted. Later, a differing position is run through the
    // reverse of Drive's formula.
    if (hasWritten_ && (lp.x != written_.x || lp.y != written_.y)) {
        // Someone moved the Transform itself: that is the new anchored position.
        anchoredPosition_ =
            Vector2(lp.x, lp.y) - parent.min() - parent.size() * glm::mix(anchorMin_, anchorMax_, pivot_);
        written_ = {lp.x, lp.y};
        return;
    }
    Drive(parent);
}

void RectTransform::SyncChain() const {
    const RectTransform* chain[kMaxDepth];
    int n = 0;
    for (const RectTransform* r = this; r != nullptr && n < kMaxDepth; r = r->parentRect()) chain[n++] = r;
    Rect parent{};
    // Goes from the topmost ancestor down, because each step needs the finished rectangle of its
    // parent. The walk up ends at the first object whose parent has no RectTransform.
    for (int k = n - 1; k >= 0; --k) {
        chain[k]->SyncWith(parent);
        parent = chain[k]->RectIn(parent);
    }
}

Vector2 RectTransform::anchoredPosition() const {
    // Picks up a direct move of the Transform, which would otherwise be missing from the returned
    // value.
    SyncWith(ParentRect());
    return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    const Rect parent = ParentRect();
    SyncWith(parent);
    anchoredPosition_ = v;
    Drive(parent);
}

void RectTransform::SetAnchorMin(Vector2 v) { SetAnchors(v, anchorMax_); }
void RectTransform::SetAnchorMax(Vector2 v) { SetAnchors(anchorMin_, v); }

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    const Rect parent = ParentRect();
    // Must come before the anchors change: an outside move has to be converted with the anchors it
    // was made under. The anchored position is then kept, so moving both anchors from 0 to 1 in a
    // parent 800 wide shifts the element by 800.
    SyncWith(parent);
    anchorMin_ = min;
    anchorMax_ = max;
    Drive(parent);
}

void RectTransform::SetPivot(Vector2 v) {
    const Rect parent = ParentRect();
    SyncWith(parent);
    // The anchored position is kept, so the rectangle shifts around it: with equal anchors and a
    // width of 100, going from pivot 0 to 1 moves the left edge 100 to the left.
    pivot_ = v;
    Drive(parent);
}

void RectTransform::SetSizeDelta(Vector2 v) {
    const Rect parent = ParentRect();
    SyncWith(parent);
    sizeDelta_ = v;
    Drive(parent);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const Rect parent = ParentRect();
    const int i = axis == Axis::Horizontal ? 0 : 1;
    Vector2 d = sizeDelta_;
    // Solves RectIn's size formula for sizeDelta: a width of 300 under anchors 0 and 1 in a parent
    // 800 wide needs -500. The other axis keeps its value.
    d[i] = size - parent.size()[i] * (anchorMax_[i] - anchorMin_[i]);
    SetSizeDelta(d);
}

Matrix4 RectTransform::localToWorld() const {
    // The matrix is built from Transforms, so pending layout changes of the ancestors must be
    // written to them first.
    SyncChain();
    return transform().localToWorldMatrix();
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    const Matrix4 m = localToWorld();
    const Rect r = rect();
    // Order: bottom left, top left, top right, bottom right.
    const Vector2 local[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    for (int i = 0; i < 4; ++i) corners[i] = Vector3(m * Vector4(local[i], 0, 1));
}

Rect RectTransform::screenRect() const {
    Vector3 c[4];
    GetWorldCorners(c);
    // The result is the upright box around the corners, so a 100 x 100 element turned by 45
    // degrees reports about 141 x 141. No camera is applied.
    Vector2 lo(c[0]), hi(c[0]);
    for (int i = 1; i < 4; ++i) {
        lo = glm::min(lo, Vector2(c[i]));
        hi = glm::max(hi, Vector2(c[i]));
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool RectTransform::WorldToLocal(Vector2 world, Vector2& local) const {
    const Matrix4 m = localToWorld();
    // Only the plane z = 0 of the element matters: invert its 2D part (x, y columns and translation).
    const float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
    const float det = a * d - b * c;
    // Fails for an element scaled to nothing; written as a negation so that NaN fails as well. The
    // output is left untouched then.
    if (!(std::abs(det) > 1e-12f)) return false;
    const float x = world.x - m[3][0], y = world.y - m[3][1];
    local = {(d * x - b * y) / det, (-c * x + a * y) / det};
    return true;
}

bool RectTransform::ContainsWorldPoint(Vector2 world) const {
    Vector2 local;
    return WorldToLocal(world, local) && rect().Contains(local);
}

bool RectTransform::ScreenPointToLocal(Vector2 viewportPoint, Vector2& local, const Camera* camera) const {
    const Canvas* c = canvas();
    // Outside world space, canvas positions are already viewport pixels and need no camera.
    if (c == nullptr || !c->isWorldSpace()) return WorldToLocal(viewportPoint, local);
    if (camera == nullptr) camera = Camera::main();
    if (camera == nullptr) return false;
    // The camera's screen space starts at its own corner of the viewport.
    int x, y, w, h;
    camera->PixelRectOf(x, y, w, h);
    const PixelRect v = Screen::viewport();
    // With the viewport at x = 100 and the camera's area at x = 300, a point at 250 becomes 50.
    const Vector2 s = viewportPoint - Vector2(static_cast<float>(x - v.x), static_cast<float>(y - v.y));
    const float nearZ = std::max(camera->nearClipPlane, 1e-4f);
    // Two points one unit of depth apart define the ray under the pointer.
    const Vector3 a = camera->ScreenToWorldPoint({s, nearZ});
    const Vector3 b = camera->ScreenToWorldPoint({s, nearZ + 1});
    // The ray in local space, where the element is the plane z = 0; affine, so the crossing's
    // fraction along the ray is the same as in the world.
    const Matrix4 toWorld = localToWorld();
    if (!(std::abs(glm::determinant(toWorld)) > 1e-12f)) return false;
    const Matrix4 toLocal = glm::inverse(toWorld);
    const Vector3 la(toLocal * Vector4(a, 1)), lb(toLocal * Vector4(b, 1));
    const float dz = lb.z - la.z;
    // A ray parallel to the element's plane never crosses it.
    if (!(std::abs(dz) > 1e-9f)) return false;
    const float t = -la.z / dz;
    // A negative fraction puts the plane behind the start of the ray. Values above 1 are fine,
    // since the second point only gives the direction: z going from -5 to -4 crosses at t = 5.
    if (t < 0) return false;
    local = Vector2(la.x, la.y) + t * Vector2(lb.x - la.x, lb.y - la.y);
    return true;
}

}  // namespace kx

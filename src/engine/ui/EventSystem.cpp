/*
 * Keeps a fixed table of pressed pointers and once per frame walks the touch list to press, move
 * or release them. These steps share a pattern: hit-test the canvases, bring the hover chain up to
 * date, then climb the tree to a component with the wanted handler interface and call it. Handlers
 * are game code and may destroy UI objects or change the layout in the middle of a step. So object
 * pointers needed after a call are held in members, where Forget can null them, and layoutDirty_
 * makes the next hit test rebuild the canvases.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/ComponentCast.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputSubsystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/window/Screen.h"

namespace kx {

EventSystem& EventSystem::Instance() {
    // Never freed, like the other engine subsystems: the loop keeps a pointer to it. Input comes
    // first so that its FrameBegin (reading this frame's input) runs before ours.
    static EventSystem* instance = [] {
        InputSubsystem::Instance();
        auto* s = new EventSystem();
        Engine::AddSubsystem(s);
        current_ = s;
        return s;
    }();
    return *instance;
}

// Subtracts the viewport's corner without clamping: with a viewport at (100, 0), input (150, 40)
// becomes (50, 40) and (30, 40) becomes (-70, 40).
Vector2 EventSystem::ToViewport(Vector2 p) {
    const PixelRect v = Screen::viewport();
    return {p.x - static_cast<float>(v.x), p.y - static_cast<float>(v.y)};
}

bool EventSystem::Chain::Contains(const GameObject* o) const {
    for (int i = 0; i < count; ++i)
        if (objects[static_cast<size_t>(i)] == o) return true;
    return false;
}

// Leaves a null hole rather than closing the gap, so the count and index of a running loop in
// UpdateHover stay valid; readers must skip nulls.
void EventSystem::Chain::Forget(const GameObject* o) {
    for (int i = 0; i < count; ++i)
        if (objects[static_cast<size_t>(i)] == o) objects[static_cast<size_t>(i)] = nullptr;
}

void EventSystem::Forget(const GameObject& o) {
    for (Pointer& p : pointers_) {
        if (!p.active) continue;
        if (p.data.pointerEnter == &o) p.data.pointerEnter = nullptr;
        if (p.data.pointerPress == &o) p.data.pointerPress = nullptr;
        if (p.data.pointerDrag == &o) p.data.pointerDrag = nullptr;
        if (p.clickTarget == &o) p.clickTarget = nullptr;
        if (p.releaseHit == &o) p.releaseHit = nullptr;
        p.hover.Forget(&o);
    }
    previous_.Forget(&o);
    if (executing_ == &o) executingGone_ = true;
    layoutDirty_ = true;
}

void EventSystem::Reset() {
    pointers_ = {};
    previous_ = {};
    layoutDirty_ = true;
    executing_ = nullptr;
    executingGone_ = false;
}

EventSystem::Pointer* EventSystem::Find(int id) {
    for (Pointer& p : pointers_)
        if (p.active && p.data.pointerId == id) return &p;
    return nullptr;
}

// Returns null when all kMaxPointers slots are taken; FrameBegin then ignores that touch until it
// goes down again, because Find does not know its id.
EventSystem::Pointer* EventSystem::Allocate(int id) {
    for (Pointer& p : pointers_)
        if (!p.active) {
            p = Pointer{};
            p.active = true;
            p.data.pointerId = id;
            return &p;
        }
    return nullptr;
}

int EventSystem::pressedPointerCount() const {
    return static_cast<int>(
        std::count_if(pointers_.begin(), pointers_.end(), [](const Pointer& p) { return p.active; }));
}

bool EventSystem::IsPointerOverUi(int pointerId) const {
    for (const Pointer& p : pointers_)
        if (p.active && p.data.pointerId == pointerId) return p.data.pointerEnter != nullptr;
    return false;
}

Graphic* EventSystem::Raycast(Vector2 point) {
    layoutDirty_ = true;  // called from game code: anything may have changed since the last pass
    return RaycastCurrent(point);
}

// Rebuilds every active canvas before testing one, then goes through them from the back of the
// list and returns the first hit.
Graphic* EventSystem::RaycastCurrent(Vector2 point) {
    const auto canvases = Canvas::active();
    if (layoutDirty_) {
        for (Canvas* c : canvases) c->Rebuild();
        layoutDirty_ = false;
    }
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        if (Graphic* g = (*it)->Raycast(point)) return g;
    return nullptr;
}

GameObject* EventSystem::HitObject(Vector2 point) {
    Graphic* g = RaycastCurrent(point);
    return g ? &g->gameObject() : nullptr;
}

// Starts at the object itself and stops at the first parent without a RectTransform, so handlers
// above the UI tree are not found. Inactive or disabled components do not count, and the search
// climbs past them.
template <class Handler>
GameObject* EventSystem::FindHandler(GameObject* from) {
    for (GameObject* o = from; o != nullptr;) {
        for (int i = 0; i < o->componentCount(); ++i) {
            Component* c = o->GetComponentAt(i);
            if (c->isActiveAndEnabled() && ComponentCast<Handler>(c) != nullptr) return o;
        }
        Transform* parent = o->transform().parent();
        o = parent && parent->gameObject().GetComponent<RectTransform>() ? &parent->gameObject() : nullptr;
    }
    return nullptr;
}

// Calls the active, enabled components of target that implement Handler, in component order. A
// null target is a no-op, which lets callers pass members that Forget may have cleared.
template <class Handler, class Call>
void EventSystem::Execute(GameObject* target, const PointerEventData& data, Call call) {
    if (target == nullptr) return;
    const PointerEventData copy = data;  // handlers may change the pointer's state under us
    const GameObject* outer = executing_;
    const bool outerGone = executingGone_;
    executing_ = target;
    executingGone_ = false;
    for (int i = 0; i < target->componentCount() && !executingGone_; ++i) {
        Component* c = target->GetComponentAt(i);
        if (!c->isActiveAndEnabled()) continue;
        if (auto* h = ComponentCast<Handler>(c)) call(*h, copy);
    }
    executing_ = outer;
    executingGone_ = outerGone;
    layoutDirty_ = true;  // a handler may have moved, shown or hidden anything
}

// Lists the hit object first, then its ancestors. Objects beyond kMaxChain are cut off and hear no
// enter or exit.
void EventSystem::BuildChain(GameObject* hit, Chain& out) const {
    out.count = 0;
    for (GameObject* o = hit; o != nullptr && out.count < kMaxChain;) {
        out.objects[static_cast<size_t>(out.count++)] = o;
        Transform* parent = o->transform().parent();
        o = parent && parent->gameObject().GetComponent<RectTransform>() ? &parent->gameObject() : nullptr;
    }
}

// Compares the old and new chains so that only differences are reported: going from {icon, button,
// panel} to {label, panel} sends exit to icon and button, then enter to label, and nothing to
// panel.
void EventSystem::UpdateHover(Pointer& p, GameObject* hit) {
    Chain next;
    BuildChain(hit, next);
    previous_ = p.hover;
    p.hover = next;
    for (int i = 0; i < previous_.count; ++i) {
        GameObject* o = previous_.objects[static_cast<size_t>(i)];
        if (o != nullptr && !next.Contains(o))
            Execute<IPointerExitHandler>(o, p.data,
                                         [](IPointerExitHandler& h, const PointerEventData& d) { h.OnPointerExit(d); });
    }
    // Walks p.hover and not next: an exit handler may have destroyed an object, which nulls it in
    // the member but leaves the local copy stale.
    for (int i = 0; i < p.hover.count; ++i) {
        GameObject* o = p.hover.objects[static_cast<size_t>(i)];
        if (o != nullptr && !previous_.Contains(o))
            Execute<IPointerEnterHandler>(
                o, p.data, [](IPointerEnterHandler& h, const PointerEventData& d) { h.OnPointerEnter(d); });
    }
    previous_ = {};
}

void EventSystem::Press(Pointer& p, Vector2 position) {
    p.data.position = position;
    p.data.pressPosition = position;
    p.data.delta = {0, 0};
    GameObject* hit = HitObject(position);
    p.data.pointerEnter = hit;
    UpdateHover(p, hit);
    hit = p.data.pointerEnter;  // null if an enter handler destroyed it
    GameObject* press = FindHandler<IPointerDownHandler>(hit);
    p.clickTarget = FindHandler<IPointerClickHandler>(hit);
    // With no down handler, the click handler stands in as the pressed object and so still
    // receives the up event.
    p.data.pointerPress = press ? press : p.clickTarget;
    p.data.eligibleForClick = p.clickTarget != nullptr;
    p.data.pointerDrag = FindHandler<IDragHandler>(hit);
    Execute<IPointerDownHandler>(press, p.data,
                                 [](IPointerDownHandler& h, const PointerEventData& d) { h.OnPointerDown(d); });
}

// Sends exit and enter first, then begin-drag, then the early up if the drag takes over, then
// drag. The delta must be taken before position is overwritten.
void EventSystem::Move(Pointer& p, Vector2 position) {
    p.data.delta = position - p.data.position;
    p.data.position = position;
    GameObject* hit = HitObject(position);
    p.data.pointerEnter = hit;
    UpdateHover(p, hit);
    // Measured from the press point, not the last position, so slow movement adds up: from (100,
    // 100) to (106, 108) is 10 pixels and starts a drag at the default threshold.
    if (p.data.pointerDrag != nullptr && !p.data.dragging &&
        glm::length(position - p.data.pressPosition) >= dragThreshold) {
        p.data.dragging = true;
        Execute<IBeginDragHandler>(p.data.pointerDrag, p.data,
                                   [](IBeginDragHandler& h, const PointerEventData& d) { h.OnBeginDrag(d); });
        // If the same object handles press and drag, the press is kept, and up and click can still
        // follow on release.
        if (p.data.pointerPress != nullptr && p.data.pointerPress != p.data.pointerDrag) {
            // The drag takes the pointer: the press is let go without a click.
            GameObject* press = p.data.pointerPress;
            p.data.pointerPress = nullptr;
            p.data.eligibleForClick = false;
            p.clickTarget = nullptr;
            Execute<IPointerUpHandler>(press, p.data,
                                       [](IPointerUpHandler& h, const PointerEventData& d) { h.OnPointerUp(d); });
        }
    }
    // Also runs in the call that began the drag, so the movement that crossed the threshold is
    // reported. The target is tested again because the begin-drag handler may have destroyed it.
    if (p.data.dragging && p.data.pointerDrag != nullptr && (p.data.delta.x != 0 || p.data.delta.y != 0))
        Execute<IDragHandler>(p.data.pointerDrag, p.data,
                              [](IDragHandler& h, const PointerEventData& d) { h.OnDrag(d); });
}

// Sends up, click, end-drag and exits in that order, then frees the slot.
void EventSystem::Release(Pointer& p, bool allowClick) {
    // Taken before the up handlers run (they may remove it), and only when a click is possible:
    // a finger that went down on nothing clickable (a tap in the run) needs no second hit test.
    const bool mayClick = allowClick && p.data.eligibleForClick && p.clickTarget != nullptr;
    p.releaseHit = mayClick ? HitObject(p.data.position) : nullptr;
    Execute<IPointerUpHandler>(p.data.pointerPress, p.data,
                               [](IPointerUpHandler& h, const PointerEventData& d) { h.OnPointerUp(d); });
    // clickTarget is read again because an up handler may have destroyed it. The lift may hit a
    // different child than the press did, as long as both lead up to the same click handler.
    if (mayClick && p.clickTarget != nullptr && FindHandler<IPointerClickHandler>(p.releaseHit) == p.clickTarget)
        Execute<IPointerClickHandler>(p.clickTarget, p.data,
                                      [](IPointerClickHandler& h, const PointerEventData& d) { h.OnPointerClick(d); });
    if (p.data.dragging)
        Execute<IEndDragHandler>(p.data.pointerDrag, p.data,
                                 [](IEndDragHandler& h, const PointerEventData& d) { h.OnEndDrag(d); });
    p.data.pointerEnter = nullptr;
    UpdateHover(p, nullptr);
    p = Pointer{};
}

void EventSystem::FrameBegin() {
    layoutDirty_ = true;
    const int touches = Input::touchCount();
    if (touches == 0 && pressedPointerCount() == 0) return;
    for (Pointer& p : pointers_) p.seen = false;
    if (sendEvents) {
        for (int i = 0; i < touches; ++i) {
            const Touch t = Input::GetTouch(i);
            const Vector2 position = ToViewport(t.position);
            Pointer* p = Find(t.fingerId);
            if (t.phase == TouchPhase::Began) {
                if (p != nullptr) Release(*p, false);
                p = Allocate(t.fingerId);
                if (p == nullptr) continue;
                p->seen = true;
                Press(*p, position);
                continue;
            }
            if (p == nullptr) continue;  // went down while events were off, or on a full table
            p->seen = true;
            // Comes before the lift is handled, so the click test uses the final position. A
            // finger that stays put is skipped, so a canvas moving beneath it causes no enter or
            // exit.
            if (position != p->data.position || t.phase == TouchPhase::Moved) Move(*p, position);
            if (t.phase == TouchPhase::Ended)
                Release(*p, true);
            else if (t.phase == TouchPhase::Canceled)
                Release(*p, false);
        }
    }
    // Releases pointers whose touch has vanished from the list, and all held ones when sendEvents
    // is off.
    for (Pointer& p : pointers_)
        if (p.active && !p.seen) Release(p, false);
}

}  // namespace kx

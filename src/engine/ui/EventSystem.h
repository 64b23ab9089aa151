#pragma once
// Turns Input's touches (fingers, the left mouse button, Space, a gamepad's A) into pointer
// events on the UI, at the start of each frame (FrameBegin, right after Input is read), so
// Update code already sees what a tap did.
//
// Per touch: when it goes down, the topmost raycast target of every active canvas under it is
// hit (a higher sorting order wins, then the later-drawn graphic); down goes to the nearest
// object from the hit graphic's up that has an IPointerDownHandler. Click fires when the pointer
// is lifted over the same click handler it went down on. Once a pointer moves dragThreshold
// pixels, the nearest IDragHandler takes it: it gets begin-drag, drag, end-drag, and the press
// (if another object) gets its up at once and no click. Enter and exit follow a pressed pointer
// over the objects under it; lifting it exits everything.
// Hidden objects, disabled graphics, graphics with raycastTarget off and branches under a
// CanvasGroup with blocksRaycasts off catch nothing.
//
// Space and a gamepad's A press at the centre of the screen like a finger would. A mouse moving
// with no button held does not hover (there is no highlighted state).
// Trap: from a handler, destroy UI objects with kx::Destroy (end of frame), not DestroyImmediate.
#include <array>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerEventData.h"

namespace kx {

class GameObject;
class Graphic;

class EventSystem final : public Subsystem {
public:
    // Made and added to the engine on first use (every Canvas uses it when enabled).
    static EventSystem& Instance();
    // The instance when one exists, else null.
    static EventSystem* current() { return current_; }

    // Viewport pixels a pressed pointer travels before a drag begins.
    float dragThreshold = 10;
    // With false no pointer events are sent (pointers held at the time are let go without a click).
    bool sendEvents = true;

    // The topmost raycast target under a point (viewport pixels), or null. Lays the canvases out
    // first.
    Graphic* Raycast(Vector2 viewportPoint);
    bool IsPointerOverUi(Vector2 viewportPoint) { return Raycast(viewportPoint) != nullptr; }
    // Whether the touch with this fingerId was over a raycast target when the frame began.
    bool IsPointerOverUi(int pointerId) const;
    // An Input position (drawable pixels) in viewport pixels, the space of the canvases.
    static Vector2 ToViewport(Vector2 inputPosition);
    int pressedPointerCount() const;

    void FrameBegin() override;
    void Reset() override;
    // Drops every reference to an object that is going away (its RectTransform calls this).
    void Forget(const GameObject& object);

    static constexpr int kMaxPointers = 16;
    static constexpr int kMaxChain = 32;  // objects from a hit graphic up to its canvas that hear enter/exit

private:
    struct Chain {
        std::array<GameObject*, kMaxChain> objects{};
        int count = 0;
        bool Contains(const GameObject* o) const;
        void Forget(const GameObject* o);
    };
    struct Pointer {
        bool active = false;
        bool seen = false;
        PointerEventData data;
        GameObject* clickTarget = nullptr;
        GameObject* releaseHit = nullptr;
        Chain hover;
    };

    EventSystem() = default;
    Pointer* Find(int id);
    Pointer* Allocate(int id);
    // Lays the canvases out only when a handler ran since the last pass.
    Graphic* RaycastCurrent(Vector2 point);
    GameObject* HitObject(Vector2 point);
    void Press(Pointer& p, Vector2 position);
    void Move(Pointer& p, Vector2 position);
    void Release(Pointer& p, bool allowClick);
    void UpdateHover(Pointer& p, GameObject* hit);
    void BuildChain(GameObject* hit, Chain& out) const;
    template <class Handler>
    static GameObject* FindHandler(GameObject* from);
    template <class Handler, class Call>
    void Execute(GameObject* target, const PointerEventData& data, Call call);

    static inline EventSystem* current_ = nullptr;
    std::array<Pointer, kMaxPointers> pointers_{};
    Chain previous_;  // scratch for UpdateHover, forgotten like the rest
    bool layoutDirty_ = true;
    const GameObject* executing_ = nullptr;
    bool executingGone_ = false;
};

}  // namespace kx

#pragma once
// The layout of a UI element: a component on the same GameObject as its Transform, which it
// drives. Units are canvas units (reference pixels: a 1080 x 1920 reference canvas is 1080 units
// wide), y up, measured in the parent element's rectangle:
//
//   size            = parent.size * (anchorMax - anchorMin) + sizeDelta
//   localPosition.xy = parent.rect.min + parent.size * lerp(anchorMin, anchorMax, pivot) + anchoredPosition
//
// rect() is placed around the pivot: rect().min = -pivot * size. The Transform's localScale and z
// rotation apply about the pivot, so a scale tween shrinks a button towards its pivot.
// Writing the Transform's local position (a move tween) moves anchoredPosition with it; its z is
// left alone. Under a root Canvas, world space is viewport pixels (origin bottom-left, y up), so
// GetWorldCorners gives screen pixels.
//
// Traps: a RectTransform with no RectTransform parent and no Canvas of its own has a zero-sized
// parent rectangle. Children are laid out against their parent when they are read or drawn, so
// a child's Transform may show a stale position right after its parent was resized.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace kx {

class Camera;
class Canvas;

class RectTransform final : public Cloneable<RectTransform> {
public:
    enum class Axis { Horizontal, Vertical };

    // A new UI object (GameObject + RectTransform) under `parent` (null: a root).
    static RectTransform* Create(std::string name, RectTransform* parent = nullptr);
    // The RectTransform of `object`, added when it has none.
    static RectTransform& Of(GameObject& object);

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    // Keeps anchoredPosition, so the rectangle moves around the pivot's new place.
    Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 v);
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 v);
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 v);
    // Sets the size along one axis, keeping the anchors (changes sizeDelta).
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The rectangle in this element's local space (canvas units, relative to the pivot).
    Rect rect() const;
    // The world corners: bottom-left, top-left, top-right, bottom-right. Viewport pixels under a root canvas.
    void GetWorldCorners(Vector3 corners[4]) const;
    // The bounds of the world corners (the screen rectangle in viewport pixels under a root canvas).
    Rect screenRect() const;
    // Local space to world space, with every parent laid out first.
    Matrix4 localToWorld() const;
    // A world point (viewport pixels under a root canvas) in local space; false when the element
    // is flattened to nothing (a zero scale).
    bool WorldToLocal(Vector2 world, Vector2& local) const;
    bool ContainsWorldPoint(Vector2 world) const;
    // A point in viewport pixels (Input positions through EventSystem::ToViewport) in local space.
    // Under a screen-space canvas (or none) that is WorldToLocal. Under a world-space canvas the
    // point is cast from `camera` (Camera::main() when null) onto the element's plane. False for
    // a flattened element, no camera, a plane seen edge-on, or one behind the near plane.
    bool ScreenPointToLocal(Vector2 viewportPoint, Vector2& local, const Camera* camera = nullptr) const;

    // The RectTransform of the parent object, or null.
    RectTransform* parentRect() const;
    // The nearest Canvas on this object or a parent; null outside any canvas.
    Canvas* canvas() const;

protected:
    void OnDestroy() override;

private:
    friend class Canvas;
    // The rectangle of the parent (local space of the parent).
    Rect ParentRect() const;
    Rect RectIn(const Rect& parent) const;
    // Takes over a position written straight into the Transform, then drives the Transform.
    void SyncWith(const Rect& parent) const;
    // Lays out every RectTransform from the root down to this one.
    void SyncChain() const;
    void Drive(const Rect& parent) const;
    Canvas* DrivingCanvas() const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    mutable Vector2 anchoredPosition_{0, 0};
    mutable Vector2 written_{0, 0};  // the local x, y this component last put into the Transform
    mutable bool hasWritten_ = false;
};

}  // namespace kx

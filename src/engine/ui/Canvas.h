#pragma once
// The root of a UI tree, drawn over the 3D scene as a screen overlay. The canvas is laid out in
// canvas units for a reference resolution (1080 x 1920 by default) and scaled to the screen:
//
//   scaleFactor = 2 ^ lerp(log2(screenW / refW), log2(screenH / refH), matchWidthOrHeight)
//
// so with match 0 the canvas is refW units wide on every screen, with match 1 refH units tall.
// A root canvas drives its own Transform (centre of the screen, scale = scaleFactor), which
// makes world space below it viewport pixels, origin bottom-left. Trap: keep a root canvas at the
// top of the hierarchy (or under objects that are neither moved nor scaled).
//
// Drawing follows the hierarchy: depth first, parents before children, later siblings on top.
// Canvases draw in sortingOrder (lower first); a Canvas on a child object is nested: it draws its
// branch itself, with its own sorting order, laid out as an ordinary element of its parent.
// Objects without a RectTransform, and everything below them, are not part of the UI.
//
// A root canvas in world space is instead a flat panel in the scene: its Transform is its owner's
// to place, and its rectangle is its RectTransform's sizeDelta around the pivot, in canvas units
// that the Transform scales to world units. Trap: the engine draws UI only as screen overlays, so
// such a canvas is not drawn and the event system does not raycast it; a tap reaches it through a
// camera with RectTransform::ScreenPointToLocal.
#include <span>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/ScreenOverlay.h"
#include "engine/render/SpriteBatch.h"
#include "engine/ui/Rect.h"

namespace kx {

class Graphic;
class RectTransform;

class Canvas final : public Cloneable<Canvas>, public ScreenOverlay {
public:
    enum class RenderMode { ScreenSpaceOverlay, WorldSpace };
    // Read from the root canvas; set it before the first layout.
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Vector2 referenceResolution{1080, 1920};
    // 0 fits the width, 1 the height; values outside are clamped.
    float matchWidthOrHeight = 0;
    // When both are positive, the canvas lays out for this screen size (viewport pixels) instead
    // of the game viewport's: for tests and for canvases drawn at a size of their own.
    Vector2 screenSizeOverride{0, 0};

    // A root UI object with a RectTransform and a Canvas.
    static Canvas* Create(std::string name);

    Canvas() = default;
    Canvas(const Canvas& other);
    ~Canvas() override;

    int sortingOrder() const { return overlayOrder; }
    void SetSortingOrder(int order) { overlayOrder = order; }

    bool isRootCanvas() const;
    // Whether the root canvas above is in world space.
    bool isWorldSpace() const { return rootCanvas().renderMode == RenderMode::WorldSpace; }
    // The root canvas above (itself when it is a root).
    const Canvas& rootCanvas() const;
    // Viewport pixels the root canvas lays out for.
    Vector2 screenSize() const;
    // Screen pixels per canvas unit (the root's).
    float scaleFactor() const;
    // The root canvas's rectangle in its own space (canvas units; centred on the screen, or around
    // the pivot in world space).
    Rect rootRect() const;
    static float ScaleFactorFor(Vector2 screen, Vector2 reference, float match);

    // One drawn element of the last layout pass.
    struct Element {
        Graphic* graphic;
        Matrix4 toScreen;  // local space to viewport pixels
        Rect rect;         // in local space
        float alpha;       // product of the CanvasGroup alphas above
        bool blocksRaycasts;
    };
    // Lays out the tree and lists its graphics in drawing order. The event system and the draw
    // call it every frame; call it yourself to read elements() between frames.
    void Rebuild();
    std::span<const Element> elements() const { return elements_; }
    // The topmost raycast target of the last Rebuild under a point (viewport pixels); null for none.
    Graphic* Raycast(Vector2 screenPoint) const;

    void DrawOverlay(SpriteBatch& batch, int width, int height) override;

    // Enabled canvases on active objects, back to front (sorting order, then the order they were enabled).
    static std::span<Canvas* const> active();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RectTransform;
    void DriveRoot();
    void Visit(const RectTransform& rt, const Rect& rect, const Matrix4& world, float alpha, bool blocks);

    std::vector<Element> elements_;
    std::vector<SpriteBatch::Vertex> scratch_;
    bool registered_ = false;
};

}  // namespace kx

#pragma once
// A sprite (or a plain tinted rectangle when it has none) stretched over its RectTransform.
//
// Filled images show a part of the sprite: fillAmount 0..1 of it, cut horizontally (origin
// 0 = left, 1 = right), vertically (0 = bottom, 1 = top) or as a pie (Radial360, origin 0 = bottom,
// 1 = right, 2 = top, 3 = left), clockwise by default. Radial angles are measured in the
// rectangle's own proportions, so a quarter fill always reaches a corner-to-corner diagonal.
// preserveAspect fits the sprite's proportions inside the rectangle, aligned by the pivot.
// The mesh is rebuilt only when a setting, the sprite or the rectangle changes.
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiVertex.h"

namespace kx {

class Sprite;

class Image final : public Cloneable<Image, Graphic> {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    static constexpr int kOriginBottom = 0, kOriginRight = 1, kOriginTop = 2, kOriginLeft = 3;  // radial
    static constexpr int kOriginLeftEdge = 0, kOriginRightEdge = 1;                             // horizontal
    static constexpr int kOriginBottomEdge = 0, kOriginTopEdge = 1;                             // vertical

    Image() = default;
    explicit Image(std::shared_ptr<Sprite> sprite) : sprite_(std::move(sprite)) {}

    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite);

    Type type() const { return type_; }
    void SetType(Type t);
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m);
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin);
    // Clamped to 0..1.
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool clockwise);
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool value);

    // Sizes the RectTransform to the sprite's pixels (at 100 pixels per unit, the sprite's
    // pixelsPerUnit scaling it), keeping the anchors. Nothing happens without a sprite.
    void SetNativeSize();

    // The quads in local space (canvas units, relative to the pivot), four corners each; up to date
    // for the current rectangle.
    std::span<const UiVertex> mesh();

    void Draw(const UiDrawContext& ctx) override;

private:
    void Rebuild(const Rect& rect, Vector2 pivot);
    void AddQuad(const Vector2 p[4], const Vector2 uv[4]);
    void BuildRadial(const Rect& r, const Vector4& uv);
    void Dirty() { dirty_ = true; }

    std::shared_ptr<Sprite> sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int fillOrigin_ = kOriginTop;
    float fillAmount_ = 1;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;

    std::vector<UiVertex> mesh_;
    bool dirty_ = true;
    Rect builtRect_;
    Vector2 builtPivot_{0, 0};
};

}  // namespace kx

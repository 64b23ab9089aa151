#pragma once
// A text label laid out in its RectTransform (see TextLayout for the rich text tags and the line
// breaking). Sizes are canvas units: a fontSize of 60 is 60 reference pixels per em. Glyphs are
// rasterised at the pixel size they reach on screen (fontSize * canvas scale), so labels stay
// crisp at every window size; a Transform scale (a press animation) stretches those bitmaps.
//
// The layout is cached and rebuilt only when the text, a setting or the rectangle's size
// changes; the glyph quads only when that or the screen scale changes. Measuring, wrapping and
// link hit-testing work without a GL context.
// With no font set, the default UI font (DejaVu Sans, through fontconfig) is used.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/TextLink.h"

namespace kx {

class Font;

class Text final : public Cloneable<Text, Graphic> {
public:
    enum class FontStyle { Normal, Bold };

    Text() = default;
    explicit Text(std::string_view text) : text_(text) {}

    const std::string& text() const { return text_; }
    void SetText(std::string_view text);

    // Null means the default UI font.
    const std::shared_ptr<Font>& font() const { return font_; }
    void SetFont(std::shared_ptr<Font> font);
    float fontSize() const { return settings_.fontSize; }
    void SetFontSize(float size);
    FontStyle fontStyle() const { return settings_.bold ? FontStyle::Bold : FontStyle::Normal; }
    void SetFontStyle(FontStyle style);
    TextAnchor alignment() const { return settings_.alignment; }
    void SetAlignment(TextAnchor anchor);
    float lineSpacing() const { return settings_.lineSpacing; }
    void SetLineSpacing(float spacing);
    // Horizontal overflow: true wraps at the rectangle's width, false lets lines run past it.
    bool wrap() const { return settings_.wrap; }
    void SetWrap(bool wrap);
    // Vertical overflow: true drops the lines that do not fit the rectangle's height.
    bool truncate() const { return settings_.truncate; }
    void SetTruncate(bool truncate);
    bool richText() const { return settings_.richText; }
    void SetRichText(bool rich);
    // Best fit: the largest whole size from minSize to maxSize at which the text fits the rectangle.
    bool bestFit() const { return settings_.bestFit; }
    void SetBestFit(bool on, float minSize, float maxSize);

    // The layout for the current rectangle (rebuilt when needed), in the rectangle's space with its
    // bottom-left corner at (0, 0).
    const TextLayout& layout();
    // The size the text is drawn at (fontSize, or the best fit).
    float usedFontSize() { return layout().fontSize(); }
    int lineCount() { return static_cast<int>(layout().lines().size()); }
    // The width of the longest line without wrapping, and the height of the text when wrapped at
    // the current width: what the text needs.
    float preferredWidth();
    float preferredHeight();

    // Links of the rich text, in reading order.
    int linkCount() { return static_cast<int>(layout().links().size()); }
    const TextLink& link(int index);
    // The link under a point in viewport pixels (Input positions through EventSystem::ToViewport;
    // through Camera::main() under a world-space canvas): its index, or -1 when the point is on
    // no link (or outside the text).
    int FindLinkIndexAt(Vector2 screenPoint);
    // The id of the link under the point; empty when none.
    std::string FindLinkAt(Vector2 screenPoint);

    void Draw(const UiDrawContext& ctx) override;

private:
    struct Quad {
        Vector2 min;  // local space: canvas units, relative to the pivot
        Vector2 max;
        Vector4 uv;
        bool hasColor;
        Color color;
    };
    void Changed() { layoutDirty_ = true; }
    const TextLayout& LayoutFor(const Rect& rect);
    void BuildQuads(const Rect& rect, float pixelsPerUnit);

    std::string text_;
    std::shared_ptr<Font> font_;
    TextLayout::Settings settings_;

    TextLayout layout_;
    bool layoutDirty_ = true;
    Vector2 layoutBox_{-1, -1};
    Font* layoutFont_ = nullptr;

    std::vector<Quad> quads_;
    bool quadsDirty_ = true;
    float quadsPixelsPerUnit_ = 0;
    Vector2 quadsOrigin_{0, 0};
    std::uint32_t quadsAtlasGeneration_ = 0;
    TextLayout scratch_;  // for preferredWidth
};

}  // namespace kx

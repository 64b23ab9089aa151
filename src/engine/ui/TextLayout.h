#pragma once
// Lays out a (rich) text in a box: parses the tags, breaks lines at spaces (or inside a word too
// long for a line), aligns, and optionally fits the font size to the box. Pure CPU work on font
// metrics, in layout units (canvas units for Text); no glyph bitmaps are made here.
//
// Rich text tags: <b>...</b>, <i>...</i> (accepted, drawn upright), <color=#RRGGBB> or
// <color=#RRGGBBAA> (also a few names: white, black, red, green, blue, yellow, grey)...</color>,
// <size=N>...</size> (N in layout units), <link="id">...</link> (quotes optional). A tag that is
// not understood stays as text; a closing tag without its opening one is dropped; a tag left open
// runs to the end.
//
// Coordinates: the box's bottom-left corner is (0, 0), y up. Spaces at the end of a line do not
// count towards its width. Build keeps the capacity of its buffers, so rebuilding allocates only
// when a text grows beyond anything it held before.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/TextLink.h"

namespace kx {

class Font;

class TextLayout {
public:
    struct Settings {
        float fontSize = 40;
        bool bold = false;  // the whole text
        TextAnchor alignment = TextAnchor::UpperLeft;
        float lineSpacing = 1;  // multiplies the distance between baselines
        bool wrap = true;       // false: lines break only at '\n'
        bool truncate = false;  // drop the lines that do not fit the box's height
        bool richText = true;
        bool bestFit = false;  // the largest whole size in [minSize, maxSize] that fits the box
        float minSize = 10;
        float maxSize = 40;
        Vector2 box{0, 0};  // width and height
    };

    struct Glyph {
        Vector2 origin{0, 0};  // pen position on the baseline
        float advance = 0;
        float size = 0;  // em size
        int glyph = 0;   // index in the font
        char32_t codepoint = 0;
        int line = 0;
        int link = -1;
        bool bold = false;
        bool hasColor = false;  // a <color> span: use `color` instead of the text's colour
        Color color{1, 1, 1, 1};
    };

    struct Line {
        int first = 0;  // index into glyphs()
        int count = 0;
        float left = 0;  // x of the first pen position
        float width = 0;
        float top = 0;
        float baseline = 0;
        float bottom = 0;
    };

    // An empty layout when `font` is null.
    void Build(std::string_view text, const Font* font, const Settings& settings);

    std::span<const Glyph> glyphs() const { return glyphs_; }
    std::span<const Line> lines() const { return lines_; }
    std::span<const TextLink> links() const { return {links_.data(), static_cast<size_t>(linkCount_)}; }
    // The widest line and the height of all lines (before alignment moved them).
    float width() const { return width_; }
    float height() const { return height_; }
    // The size the text was laid out at (fontSize, or the best fit).
    float fontSize() const { return usedSize_; }
    // Lines dropped by truncation.
    int truncatedLines() const { return truncated_; }

    // The link whose glyph box (pen advance by line height) holds `point`; -1 when none.
    int FindLink(Vector2 point) const;

private:
    struct Item {
        char32_t codepoint;
        int glyph;
        float size;    // em size at fontSize (scaled for best fit)
        float advEm;   // advance per em
        float kernEm;  // kerning with the item before, per em
        bool bold;
        bool hasColor;
        Color color;
        int link;
    };
    struct Span {
        int first;
        int end;
        float width;
        float maxSize;
    };

    void Parse(std::string_view text, const Font& font, const Settings& s);
    void Break(float scale, float maxWidth);
    // The height of the broken lines, and how many of them fit when truncating.
    float Measure(const Font& font, const Settings& s, int& keptLines) const;
    void Place(const Font& font, float scale, const Settings& s);

    std::vector<Item> items_;
    std::vector<Span> spans_;
    std::vector<Glyph> glyphs_;
    std::vector<Line> lines_;
    std::vector<TextLink> links_;  // slots beyond linkCount_ are spare, kept for their capacity
    int linkCount_ = 0;
    float width_ = 0;
    float height_ = 0;
    float usedSize_ = 0;
    int truncated_ = 0;
};

}  // namespace kx

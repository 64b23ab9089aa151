/*
 * Turns a string with optional tags into positioned glyphs, lines and links. Build runs the stages
 * in order: Parse strips the tags and stores one item per character with its style and em-based
 * metrics, Break groups the items into line spans at a given scale, Measure adds up the line
 * heights, and Place writes the glyphs and lines. Because the metrics are in ems, best fit can
 * repeat Break and Measure at many sizes without parsing again. The stages pass data through
 * items_ and spans_, so each needs the one before it to have run. FindLink searches the placed
 * glyphs.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/HexColor.h"
#include "engine/core/TextCase.h"
#include "engine/ui/Font.h"

namespace kx {
namespace {

constexpr int kMaxTagDepth = 16;
// Slack in canvas units, so that rounding does not wrap or drop text that exactly fits its box.
constexpr float kEpsilon = 1e-3f;

// One code point from UTF-8 at `i` (advanced past it). Malformed bytes read as U+FFFD, one byte at a time.
char32_t DecodeUtf8(std::string_view s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    if (c < 0x80) {
        ++i;
        return c;
    }
    int extra = 0;
    char32_t cp = 0;
    if ((c & 0xE0) == 0xC0)
        extra = 1, cp = c & 0x1F;
    else if ((c & 0xF0) == 0xE0)
        extra = 2, cp = c & 0x0F;
    else if ((c & 0xF8) == 0xF0)
        extra = 3, cp = c & 0x07;
    else {
        ++i;
        return 0xFFFD;
    }
    // All continuation bytes must be present before they are read; a sequence cut off by the end
    // of the string counts as malformed.
    if (i + static_cast<size_t>(extra) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char d = byte(i + static_cast<size_t>(k));
        if ((d & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (d & 0x3F);
    }
    // The smallest code point allowed for each number of continuation bytes. It rejects overlong
    // forms: C0 AF would decode to 0x2F, below 0x80.
    static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

bool StartsWithIgnoreCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && EqualsIgnoreCase(s.substr(0, prefix.size()), prefix);
}

// Strips one pair of matching quotes; a value with a quote on one side only is returned unchanged.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// Accepts # with hex digits or one of the names below, in any letter case. `out` is written only
// on success.
bool ParseColor(std::string_view v, Color& out) {
    v = Unquote(v);
    if (!v.empty() && v[0] == '#') {
        v.remove_prefix(1);
        const std::optional<Color> c = ParseHexColor(v);
        if (!c) return false;
        out = *c;
        return true;
    }
    struct Named {
        std::string_view name;
        Color color;
    };
    static constexpr Named kNames[] = {
        {"white", {1, 1, 1, 1}},         {"black", {0, 0, 0, 1}},         {"red", {1, 0, 0, 1}},
        {"green", {0, 0.5f, 0, 1}},      {"blue", {0, 0, 1, 1}},          {"yellow", {1, 0.92f, 0.016f, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}},
    };
    for (const Named& n : kNames)
        if (EqualsIgnoreCase(v, n.name)) {
            out = n.color;
            return true;
        }
    return false;
}

bool ParseSize(std::string_view v, float& out) {
    v = Unquote(v);
    float f = 0;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), f);
    // The whole value must be a number, so "20px" is refused and the tag shows as text. The
    // negated test also refuses NaN.
    if (ec != std::errc() || end != v.data() + v.size() || !(f > 0) || f > 10000) return false;
    out = f;
    return true;
}

}  // namespace

void TextLayout::Parse(std::string_view text, const Font& font, const Settings& s) {
    items_.clear();
    linkCount_ = 0;
    Color colors[kMaxTagDepth];
    float sizes[kMaxTagDepth];
    int colorDepth = 0, sizeDepth = 0, boldDepth = 0, colorOverflow = 0, sizeOverflow = 0;
    int openLink = -1;

    // Applies a tag (the text between < and >); false when it is not one, so it stays as text.
    auto applyTag = [&](std::string_view tag) {
        if (EqualsIgnoreCase(tag, "b")) return ++boldDepth, true;
        if (EqualsIgnoreCase(tag, "/b")) return boldDepth = std::max(0, boldDepth - 1), true;
        // Italic tags are swallowed without any effect on the glyphs.
        if (EqualsIgnoreCase(tag, "i") || EqualsIgnoreCase(tag, "/i")) return true;
        if (EqualsIgnoreCase(tag, "/color")) {
            if (colorOverflow > 0)
                --colorOverflow;
            else if (colorDepth > 0)
                --colorDepth;
            return true;
        }
        if (EqualsIgnoreCase(tag, "/size")) {
            if (sizeOverflow > 0)
                --sizeOverflow;
            else if (sizeDepth > 0)
                --sizeDepth;
            return true;
        }
        // Links do not nest: a closing tag ends whichever link is open, and a new link tag simply
        // takes over from the previous one.
        if (EqualsIgnoreCase(tag, "/link")) return openLink = -1, true;
        if (StartsWithIgnoreCase(tag, "color=")) {
            Color c;
            if (!ParseColor(tag.substr(6), c)) return false;
            if (colorDepth < kMaxTagDepth)
                colors[colorDepth++] = c;
            else
                ++colorOverflow;  // too deep: keep the colour, still match the closing tag
            return true;
        }
        if (StartsWithIgnoreCase(tag, "size=")) {
            float v = 0;
            if (!ParseSize(tag.substr(5), v)) return false;
            if (sizeDepth < kMaxTagDepth)
                sizes[sizeDepth++] = v;
            else
                ++sizeOverflow;
            return true;
        }
        if (StartsWithIgnoreCase(tag, "link=")) {
            const std::string_view id = Unquote(tag.substr(5));
            // links_ is not shrunk between builds, so its strings are reused; only the first
            // linkCount_ entries belong to the current text.
            if (linkCount_ == static_cast<int>(links_.size())) links_.emplace_back();
            TextLink& l = links_[static_cast<size_t>(linkCount_)];
            l.id.assign(id.data(), id.size());
            l.text.clear();
            l.index = linkCount_;
            openLink = linkCount_++;
            return true;
        }
        return false;
    };

    size_t i = 0;
    while (i < text.size()) {
        if (s.richText && text[i] == '<') {
            // In "a < b <b>c" the first candidate is " b <b", which is no tag, so that < becomes a
            // character and scanning goes on to find the real <b>.
            const size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos && applyTag(text.substr(i + 1, close - i - 1))) {
                i = close + 1;
                continue;
            }
        }
        const size_t begin = i;
        char32_t cp = DecodeUtf8(text, i);
        if (cp == '\r') continue;
        if (cp == '\t') cp = ' ';
        Item it{};
        it.codepoint = cp;
        it.bold = s.bold || boldDepth > 0;
        // A size tag replaces the font size instead of multiplying it; best fit later scales both
        // alike.
        it.size = sizeDepth > 0 ? sizes[sizeDepth - 1] : s.fontSize;
        it.hasColor = colorDepth > 0;
        it.color = colorDepth > 0 ? colors[colorDepth - 1] : Color(1);
        it.link = openLink;
        if (cp != '\n') {
            it.glyph = font.GlyphIndex(cp, it.bold);
            // Metrics are taken at size 1, that is in ems, and multiplied by the final size in
            // Break and Place.
            it.advEm = font.Advance(it.glyph, it.bold, 1.0f);
            if (!items_.empty()) {
                const Item& prev = items_.back();
                // Kerning applies only between neighbours of the same weight and size on the same
                // source line.
                if (prev.codepoint != '\n' && prev.bold == it.bold && prev.size == it.size)
                    it.kernEm = font.Kerning(prev.glyph, it.glyph, it.bold, 1.0f);
            }
        }
        // Copies the source bytes, so tags inside a link are left out of its text while a tab
        // stays a tab.
        if (openLink >= 0) links_[static_cast<size_t>(openLink)].text.append(text.substr(begin, i - begin));
        items_.push_back(it);
    }
}

// Greedy breaking. With characters 10 wide and a limit of 55, "aaa bbb" overflows at the second b
// (50 + 10), so "aaa" is emitted and the next line starts again with "b" at width 10.
void TextLayout::Break(float scale, float maxWidth) {
    spans_.clear();
    const int n = static_cast<int>(items_.size());
    if (n == 0) return;
    auto advance = [&](int i, bool lineStart) {
        const Item& it = items_[static_cast<size_t>(i)];
        const float size = it.size * scale;
        // The first character of a line has nothing before it to kern against; Place skips its
        // kerning in the same way, which keeps widths and positions in step.
        return it.advEm * size + (lineStart ? 0.0f : it.kernEm * size);
    };
    auto emit = [&](int first, int end) {
        Span sp{first, end, 0, 0};
        // Trailing spaces do not count towards the width, so centred and right-aligned lines line
        // up by their visible text. They stay in the span and still get glyphs.
        int trimmed = end;
        while (trimmed > first && items_[static_cast<size_t>(trimmed - 1)].codepoint == ' ') --trimmed;
        for (int k = first; k < trimmed; ++k) sp.width += advance(k, k == first);
        for (int k = first; k < end; ++k) sp.maxSize = std::max(sp.maxSize, items_[static_cast<size_t>(k)].size);
        // An empty line takes its height from the item that ended it. After a final newline `end`
        // equals n, so the index is pulled back to that newline.
        if (first == end) sp.maxSize = items_[static_cast<size_t>(std::min(end, n - 1))].size;
        sp.maxSize *= scale;
        spans_.push_back(sp);
    };

    int start = 0;
    float width = 0;
    int lastSpace = -1;
    for (int i = 0; i < n; ++i) {
        const char32_t cp = items_[static_cast<size_t>(i)].codepoint;
        if (cp == '\n') {
            emit(start, i);
            start = i + 1;
            width = 0;
            lastSpace = -1;
            continue;
        }
        float a = advance(i, i == start);
        // Spaces never cause a break but may hang past the edge. The i > start test puts at least
        // one character on each line, however narrow the box.
        if (cp != ' ' && i > start && width + a > maxWidth + kEpsilon) {
            if (lastSpace >= start) {
                emit(start, lastSpace);
                start = lastSpace + 1;
                while (start < i && items_[static_cast<size_t>(start)].codepoint == ' ') ++start;
            } else {
                // No space to break at: the word itself is split before this character.
                emit(start, i);
                start = i;
            }
            width = 0;
            // The carried-over characters are measured again, since the one now leading the line
            // loses its kerning.
            for (int k = start; k < i; ++k) width += advance(k, k == start);
            lastSpace = -1;
            a = advance(i, i == start);
        }
        if (cp == ' ') lastSpace = i;
        width += a;
    }
    emit(start, n);
}

float TextLayout::Measure(const Font& font, const Settings& s, int& keptLines) const {
    // Every line but the last takes `lineSpacing` line heights; the last one a full line height.
    float before = 0;
    float height = 0;
    keptLines = 0;
    for (size_t k = 0; k < spans_.size(); ++k) {
        const float lh = font.lineHeight(spans_[k].maxSize);
        // Checked for the first line as well, so a box lower than one line keeps none. With line
        // height 60, spacing 1.5 and a box 200 high, the third line would end at 240; two lines
        // are kept and the height is 150.
        if (s.truncate && before + lh > s.box.y + kEpsilon) break;
        keptLines = static_cast<int>(k) + 1;
        height = before + lh;
        before += lh * s.lineSpacing;
    }
    return height;
}

void TextLayout::Place(const Font& font, float scale, const Settings& s) {
    glyphs_.clear();
    lines_.clear();
    int kept = 0;
    const float height = Measure(font, s, kept);
    truncated_ = static_cast<int>(spans_.size()) - kept;
    // Relies on the order of the TextAnchor values: MiddleRight is 5, giving row 1 and column 2.
    const int row = static_cast<int>(s.alignment) / 3;  // 0 upper, 1 middle, 2 lower
    const int col = static_cast<int>(s.alignment) % 3;  // 0 left, 1 centre, 2 right
    // y is the top of the first line and moves down from there. For a box 100 high and text 60
    // high, middle starts at 80 and ends at 20.
    float y = row == 0 ? s.box.y : row == 1 ? 0.5f * (s.box.y + height) : height;
    width_ = 0;
    for (int k = 0; k < kept; ++k) {
        const Span& sp = spans_[static_cast<size_t>(k)];
        Line line;
        line.first = static_cast<int>(glyphs_.size());
        line.width = sp.width;
        line.left = col == 0 ? 0.0f : col == 1 ? 0.5f * (s.box.x - sp.width) : s.box.x - sp.width;
        line.top = y;
        line.baseline = y - font.ascent(sp.maxSize);
        line.bottom = line.baseline - font.descent(sp.maxSize);
        float x = line.left;
        for (int i = sp.first; i < sp.end; ++i) {
            const Item& it = items_[static_cast<size_t>(i)];
            const float size = it.size * scale;
            if (i > sp.first) x += it.kernEm * size;
            Glyph g;
            g.origin = {x, line.baseline};
            g.advance = it.advEm * size;
            g.size = size;
            g.glyph = it.glyph;
            g.codepoint = it.codepoint;
            g.line = k;
            g.link = it.link;
            g.bold = it.bold;
            g.hasColor = it.hasColor;
            g.color = it.color;
            glyphs_.push_back(g);
            x += g.advance;
        }
        // Counted in glyphs_, whose indices differ from those of items_ because newlines and the
        // spaces dropped at breaks get no glyph.
        line.count = static_cast<int>(glyphs_.size()) - line.first;
        lines_.push_back(line);
        width_ = std::max(width_, sp.width);
        y -= font.lineHeight(sp.maxSize) * s.lineSpacing;
    }
    height_ = height;
}

// Everything is cleared first, so a null font or a size that is not positive leaves an empty
// layout, not the previous one.
void TextLayout::Build(std::string_view text, const Font* font, const Settings& s) {
    glyphs_.clear();
    lines_.clear();
    spans_.clear();
    items_.clear();
    linkCount_ = 0;
    width_ = height_ = 0;
    truncated_ = 0;
    usedSize_ = s.fontSize;
    // Best fit needs a positive fontSize too, because its scale is a candidate size divided by
    // fontSize.
    if (font == nullptr || !(s.fontSize > 0)) return;
    Parse(text, *font, s);
    const float maxWidth = s.wrap ? std::max(s.box.x, 0.0f) : std::numeric_limits<float>::infinity();
    float scale = 1;
    if (s.bestFit) {
        // Limits are narrowed to whole sizes: 10.2 to 20.7 searches 11 to 20.
        const int lo = std::max(1, static_cast<int>(std::ceil(s.minSize)));
        const int hi = std::max(lo, static_cast<int>(std::floor(s.maxSize)));
        auto fits = [&](int size) {
            const float sc = static_cast<float>(size) / s.fontSize;
            Break(sc, maxWidth);
            int kept = 0;
            Settings full = s;
            // Measured without truncation; otherwise the lines that do not fit would be dropped
            // and every size would pass the height test.
            full.truncate = false;
            const float h = Measure(*font, full, kept);
            float widest = 0;
            for (const Span& sp : spans_) widest = std::max(widest, sp.width);
            return h <= s.box.y + kEpsilon && widest <= s.box.x + kEpsilon;
        };
        // Binary search, assuming that if a size fits, smaller ones do too. From 10 to 40 with 27
        // the largest that fits, it tries 25, 33, 29, 27, 28. When nothing fits, the smallest size
        // is used.
        int best = lo;
        for (int a = lo, b = hi; a <= b;) {
            const int mid = a + (b - a) / 2;
            if (fits(mid))
                best = mid, a = mid + 1;
            else
                b = mid - 1;
        }
        usedSize_ = static_cast<float>(best);
        scale = usedSize_ / s.fontSize;
    }
    // Needed after best fit as well: spans_ holds the breaks of the last size tried, 28 in that
    // example, not of the one chosen.
    Break(scale, maxWidth);
    Place(*font, scale, s);
}

// `p` is relative to the box's bottom-left corner. Lines dropped by truncation have no glyphs, so
// links there cannot be hit; where glyph boxes touch or overlap, the earlier glyph wins.
int TextLayout::FindLink(Vector2 p) const {
    for (const Glyph& g : glyphs_) {
        if (g.link < 0) continue;
        const Line& line = lines_[static_cast<size_t>(g.line)];
        if (p.x >= g.origin.x && p.x <= g.origin.x + g.advance && p.y >= line.bottom && p.y <= line.top) return g.link;
    }
    return -1;
}

}  // namespace kx

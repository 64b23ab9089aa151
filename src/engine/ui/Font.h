#pragma once
// A TrueType font (regular face, optional bold face) read with stb_truetype, and its glyph atlas.
// Metrics work on the CPU without a GL context; glyph bitmaps are rasterised into the atlas on
// first use at the exact pixel size they are drawn at, so text stays crisp at every screen size.
//
// Units: a font `size` is the em size, in whatever unit the caller lays out in (canvas units for
// Text); every metric comes back in that unit. Pixel sizes for bitmaps are whole screen pixels.
// Without a bold face, bold glyphs are the regular ones thickened (fake bold).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/GlyphAtlas.h"

namespace kx {

class Font {
public:
    // Null, with an error logged that names the file, when a file cannot be read or is not a
    // font. An empty or unreadable bold path only loses the bold face (with a warning).
    static std::shared_ptr<Font> Load(const std::string& regularPath, const std::string& boldPath = {});
    static std::shared_ptr<Font> FromMemory(std::vector<std::uint8_t> regular, std::vector<std::uint8_t> bold,
                                            std::string name);
    // A family found through fontconfig (its bold face too, when it has one); null with an error.
    static std::shared_ptr<Font> FindSystem(const std::string& family);
    // The UI font: DejaVu Sans, loaded once. Null (error logged once) when it is not installed.
    static std::shared_ptr<Font> Default();

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& name() const { return name_; }
    bool hasBoldFace() const { return bold_ != nullptr; }

    // Vertical metrics for an em size: ascent above the baseline and descent below it (both
    // positive), the gap between lines, and their sum (the distance from baseline to baseline).
    float ascent(float size) const;
    float descent(float size) const;
    float lineGap(float size) const;
    float lineHeight(float size) const { return ascent(size) + descent(size) + lineGap(size); }

    // The glyph of a code point in a face; 0 (the missing-glyph box) when the font lacks it.
    int GlyphIndex(char32_t codepoint, bool bold) const;
    float Advance(int glyph, bool bold, float size) const;
    float Kerning(int leftGlyph, int rightGlyph, bool bold, float size) const;

    // The bitmap of a glyph at `pixelSize` (1..512) screen pixels per em, rasterised on first use.
    // Null when it cannot be stored. Valid until the next Glyph call.
    const GlyphAtlas::Entry* Glyph(int glyph, bool bold, int pixelSize);
    GlyphAtlas& atlas() { return atlas_; }

    static constexpr int kMaxPixelSize = 512;

private:
    struct Face;
    static std::unique_ptr<Face> MakeFace(std::vector<std::uint8_t> bytes, const std::string& what, std::string& error);
    Font(std::unique_ptr<Face> regular, std::unique_ptr<Face> bold, std::string name);
    const Face& FaceFor(bool bold) const { return bold && bold_ ? *bold_ : *regular_; }

    std::unique_ptr<Face> regular_;
    std::unique_ptr<Face> bold_;
    std::string name_;
    GlyphAtlas atlas_;
    std::vector<std::uint8_t> scratch_;  // rasteriser output, reused
};

}  // namespace kx

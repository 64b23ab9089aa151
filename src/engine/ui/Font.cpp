/*
 * Loads up to two stb_truetype faces and answers layout and drawing questions from them. The
 * loading functions form a chain: Default calls FindSystem, which calls Load, then FromMemory,
 * where MakeFace parses the bytes; a bad regular face ends in null, a bad bold one only in
 * thickened text. Metrics scale font units by the em size, while Glyph rasterises a bitmap into
 * the atlas the first time a glyph, weight and pixel size are asked for together.
 */
#include "engine/ui/Font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/core/Logger.h"
#include "engine/ui/FontLocator.h"

namespace kx {

struct Font::Face {
    std::vector<std::uint8_t> data;  // stb_truetype reads the font in place: keep it alive
    stbtt_fontinfo info{};
    float unitScale = 0;  // em per font unit
    int ascent = 0, descent = 0, lineGap = 0;
};

namespace {

// An empty file still counts as read. MakeFace then refuses it as a regular face, while FromMemory
// takes an empty bold buffer to mean no bold face.
bool ReadFile(const std::string& path, std::vector<std::uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

std::unique_ptr<Font::Face> Font::MakeFace(std::vector<std::uint8_t> bytes, const std::string& what,
                                           std::string& error) {
    auto face = std::make_unique<Font::Face>();
    face->data = std::move(bytes);
    // stb_truetype is given no buffer length, so data this short must be refused before it reads
    // the header.
    if (face->data.size() < 12) {
        error = what + " is too short to be a font";
        return nullptr;
    }
    const int offset = stbtt_GetFontOffsetForIndex(face->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&face->info, face->data.data(), offset)) {
        error = what + " is not a TrueType font";
        return nullptr;
    }
    // The scale for an em of one pixel, so units * unitScale * size gives a metric: at 2048 units
    // per em, 1024 units at size 20 are 10.
    face->unitScale = stbtt_ScaleForMappingEmToPixels(&face->info, 1.0f);
    // Written as a negated test so that NaN is rejected too.
    if (!(face->unitScale > 0) || !std::isfinite(face->unitScale)) {
        error = what + " has no usable em size";
        return nullptr;
    }
    stbtt_GetFontVMetrics(&face->info, &face->ascent, &face->descent, &face->lineGap);
    return face;
}

Font::Font(std::unique_ptr<Face> regular, std::unique_ptr<Face> bold, std::string name)
    : regular_(std::move(regular)), bold_(std::move(bold)), name_(std::move(name)) {}

Font::~Font() = default;

std::shared_ptr<Font> Font::FromMemory(std::vector<std::uint8_t> regular, std::vector<std::uint8_t> bold,
                                       std::string name) {
    std::string error;
    auto face = MakeFace(std::move(regular), "font '" + name + "'", error);
    if (!face) {
        Logger::Error("Font: " + error);
        return nullptr;
    }
    std::unique_ptr<Face> boldFace;
    if (!bold.empty()) {
        boldFace = MakeFace(std::move(bold), "bold face of '" + name + "'", error);
        if (!boldFace) Logger::Warning("Font: " + error + "; bold text is thickened instead");
    }
    return std::shared_ptr<Font>(new Font(std::move(face), std::move(boldFace), std::move(name)));
}

std::shared_ptr<Font> Font::Load(const std::string& regularPath, const std::string& boldPath) {
    std::vector<std::uint8_t> regular, bold;
    if (!ReadFile(regularPath, regular)) {
        Logger::Error("Font: cannot read the font file '" + regularPath + "'");
        return nullptr;
    }
    if (!boldPath.empty() && !ReadFile(boldPath, bold)) {
        Logger::Warning("Font: cannot read the bold font file '" + boldPath + "'; bold text is thickened instead");
        bold.clear();
    }
    return FromMemory(std::move(regular), std::move(bold), regularPath);
}

std::shared_ptr<Font> Font::FindSystem(const std::string& family) {
    std::string error;
    const std::string regular = FontLocator::Find(family, false, error);
    if (regular.empty()) {
        Logger::Error("Font: " + error);
        return nullptr;
    }
    std::string boldError;
    std::string bold = FontLocator::Find(family, true, boldError);
    // The same file for both weights means there is no separate bold, so it is dropped and Glyph
    // thickens the regular face.
    if (bold == regular) bold.clear();
    return Load(regular, bold);
}

std::shared_ptr<Font> Font::Default() {
    static std::shared_ptr<Font> font;
    static bool tried = false;
    if (!tried) {
        // Set before the search, so a failed search is not repeated on later calls.
        tried = true;
        font = FindSystem("DejaVu Sans");
        if (!font) Logger::Error("Font: the UI font DejaVu Sans is missing, so text is not shown");
    }
    return font;
}

float Font::ascent(float size) const { return static_cast<float>(regular_->ascent) * regular_->unitScale * size; }
float Font::descent(float size) const { return static_cast<float>(-regular_->descent) * regular_->unitScale * size; }
float Font::lineGap(float size) const { return static_cast<float>(regular_->lineGap) * regular_->unitScale * size; }

// The index belongs to the face picked by `bold`. Pass the same flag on to Advance, Kerning and
// Glyph, since two faces may number their glyphs differently.
int Font::GlyphIndex(char32_t codepoint, bool bold) const {
    return stbtt_FindGlyphIndex(&FaceFor(bold).info, static_cast<int>(codepoint));
}

float Font::Advance(int glyph, bool bold, float size) const {
    const Face& f = FaceFor(bold);
    int advance = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&f.info, glyph, &advance, &lsb);
    return static_cast<float>(advance) * f.unitScale * size;
}

float Font::Kerning(int left, int right, bool bold, float size) const {
    const Face& f = FaceFor(bold);
    return static_cast<float>(stbtt_GetGlyphKernAdvance(&f.info, left, right)) * f.unitScale * size;
}

const GlyphAtlas::Entry* Font::Glyph(int glyph, bool bold, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    // Bits 0 to 15 hold the glyph, bit 16 the weight and the bits above the clamped size: glyph 5,
    // bold, at 20 pixels gives 5 + 65536 + 20 * 131072 = 2686981.
    const std::uint64_t key = static_cast<std::uint64_t>(static_cast<std::uint32_t>(glyph) & 0xFFFFu) |
                              (bold ? 1ull << 16 : 0ull) | (static_cast<std::uint64_t>(pixelSize) << 17);
    if (const GlyphAtlas::Entry* e = atlas_.Find(key)) return e;

    const Face& f = FaceFor(bold);
    const bool fake = bold && !bold_;
    const float scale = f.unitScale * static_cast<float>(pixelSize);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&f.info, glyph, scale, scale, &x0, &y0, &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    // A blank glyph such as the space is added with zero size and no pixels, so it is not treated
    // as a failure.
    if (w <= 0 || h <= 0) return atlas_.Add(key, 0, 0, {0, 0}, nullptr);

    // 20 pixels give 1 extra column and 56 give 2; the max keeps small sizes, which would round to
    // 0, at 1.
    const int extra = fake ? std::max(1, static_cast<int>(std::lround(pixelSize / 28.0f))) : 0;
    const int outW = w + extra;
    scratch_.assign(static_cast<size_t>(outW) * static_cast<size_t>(h), 0);
    stbtt_MakeGlyphBitmap(&f.info, scratch_.data(), w, h, outW, scale, scale, glyph);
    if (extra > 0) {
        // Thicken: each pixel takes the strongest of itself and the `extra` pixels to its left.
        for (int row = 0; row < h; ++row) {
            std::uint8_t* r = scratch_.data() + static_cast<size_t>(row) * static_cast<size_t>(outW);
            // Goes right to left because the row is changed in place: with one extra column, 0 9 4
            // 0 becomes 0 9 9 4, while left to right would smear the 9 to the end.
            for (int x = outW - 1; x >= 0; --x) {
                std::uint8_t m = 0;
                for (int k = 0; k <= extra; ++k)
                    if (x - k >= 0 && x - k < w) m = std::max(m, r[x - k]);
                r[x] = m;
            }
        }
    }
    // stb_truetype counts y downwards from the baseline, so the bottom edge is negated: y1 = 3 for
    // a descender gives -3.
    return atlas_.Add(key, outW, h, {static_cast<float>(x0), static_cast<float>(-y1)}, scratch_.data());
}

}  // namespace kx

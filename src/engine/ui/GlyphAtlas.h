#pragma once
// A square Alpha8 texture that glyph bitmaps are packed into, shelf by shelf from the bottom row
// up. The CPU pixels exist as soon as a glyph is added; the GL texture is made when first drawn.
// When a glyph no longer fits, the atlas clears itself and bumps generation(): everyone who
// cached positions in it must look them up again (Text does this on its next draw).
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"

namespace kx {

class Texture;

class GlyphAtlas {
public:
    // One glyph bitmap: its place in the atlas (pixels, y up from the bottom row) and where it sits
    // relative to the pen on the baseline (pixels, y up). Empty glyphs (spaces) have w = h = 0.
    struct Entry {
        int x = 0;
        int y = 0;
        int w = 0;
        int h = 0;
        Vector2 offset{0, 0};
    };

    // `size` pixels square, clamped to 64..4096.
    explicit GlyphAtlas(int size = 2048);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    const Entry* Find(std::uint64_t key) const;
    // Reserves room for a w x h bitmap and copies `topDownRows` (w bytes a row, the top row first)
    // into it. When it does not fit, the atlas clears and tries once more; null when the bitmap
    // is larger than the atlas. The pointer is valid until the next Add.
    const Entry* Add(std::uint64_t key, int w, int h, Vector2 offset, const std::uint8_t* topDownRows);

    // (u0, v0, u1, v1) of an entry.
    Vector4 UvRect(const Entry& e) const;
    // Null until the first glyph with pixels is added.
    Texture* texture() const { return texture_.get(); }
    int size() const { return size_; }
    std::uint32_t generation() const { return generation_; }
    int glyphCount() const { return static_cast<int>(entries_.size()); }

private:
    struct Shelf {
        int y;
        int height;
        int x;  // next free column
    };
    void Clear();
    bool Place(int w, int h, int& x, int& y);

    int size_;
    std::shared_ptr<Texture> texture_;
    std::unordered_map<std::uint64_t, Entry> entries_;
    std::vector<Shelf> shelves_;
    int top_ = 0;  // first row above every shelf
    std::uint32_t generation_ = 1;
};

}  // namespace kx

/*
 * Caches glyph bitmaps by key in one texture. Add returns a known entry at once; otherwise Place
 * finds room, the rows are copied into the texture's CPU pixels and the entry is stored, ready for
 * UvRect to turn into texture coordinates. The entries, the shelves, the first free row and the
 * pixels all describe one layout, so Clear resets them together.
 */
#include "engine/ui/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Logger.h"
#include "engine/render/Texture.h"

namespace kx {
namespace {
constexpr int kPadding = 1;  // empty pixels between bitmaps, so bilinear sampling never bleeds
}

GlyphAtlas::GlyphAtlas(int size) : size_(std::clamp(size, 64, 4096)) { shelves_.reserve(64); }

GlyphAtlas::~GlyphAtlas() = default;

const GlyphAtlas::Entry* GlyphAtlas::Find(std::uint64_t key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

void GlyphAtlas::Clear() {
    entries_.clear();
    shelves_.clear();
    top_ = 0;
    ++generation_;
    if (texture_) {
        // Place leaves padding untouched, so old pixels would show through between the new glyphs.
        std::fill(texture_->pixels().begin(), texture_->pixels().end(), std::uint8_t{0});
        texture_->Apply();
    }
}

bool GlyphAtlas::Place(int w, int h, int& x, int& y) {
    // The lowest shelf that is tall enough without wasting much, with room left on it.
    Shelf* best = nullptr;
    for (Shelf& s : shelves_) {
        // A glyph 20 high accepts shelves of 20 to 27 rows (20 + 5 + 2); a taller shelf would
        // waste too much.
        if (s.height < h || s.height > h + h / 4 + 2 || s.x + w > size_) continue;
        if (!best || s.height < best->height) best = &s;
    }
    if (!best) {
        if (top_ + h > size_) return false;
        shelves_.push_back({top_, h, 0});
        top_ += h + kPadding;
        // push_back may move the shelves, so the pointer is taken only afterwards.
        best = &shelves_.back();
    }
    x = best->x;
    y = best->y;
    best->x += w + kPadding;
    return true;
}

const GlyphAtlas::Entry* GlyphAtlas::Add(std::uint64_t key, int w, int h, Vector2 offset,
                                         const std::uint8_t* topDownRows) {
    if (const Entry* e = Find(key)) return e;
    Entry e;
    e.offset = offset;
    // Glyphs without pixels are stored too, so the next Find succeeds, but they take no room and
    // create no texture.
    if (w <= 0 || h <= 0 || topDownRows == nullptr) return &(entries_[key] = e);
    if (w > size_ || h > size_) {
        Logger::Error("GlyphAtlas: a " + std::to_string(w) + "x" + std::to_string(h) + " glyph is larger than the " +
                      std::to_string(size_) + " pixel atlas");
        return nullptr;
    }
    int x = 0, y = 0;
    if (!Place(w, h, x, y)) {
        Logger::Warning("GlyphAtlas: full, clearing it (too many sizes of text at once?)");
        Clear();
        // The atlas is empty now and the bitmap is no larger than it, so a new shelf at row 0 has
        // room.
        if (!Place(w, h, x, y)) return nullptr;
    }
    if (!texture_) {
        texture_ = std::make_shared<Texture>(size_, size_, TextureFormat::Alpha8);
        texture_->SetFilterMode(FilterMode::Bilinear);
    }
    auto pixels = texture_->pixels();
    for (int row = 0; row < h; ++row) {
        // Texture rows count from the bottom: the bitmap's top row lands highest.
        const size_t dst = static_cast<size_t>(y + h - 1 - row) * static_cast<size_t>(size_) + static_cast<size_t>(x);
        std::memcpy(pixels.data() + dst, topDownRows + static_cast<size_t>(row) * static_cast<size_t>(w),
                    static_cast<size_t>(w));
    }
    texture_->Apply();
    e.x = x;
    e.y = y;
    e.w = w;
    e.h = h;
    return &(entries_[key] = e);
}

Vector4 GlyphAtlas::UvRect(const Entry& e) const {
    const float s = static_cast<float>(size_);
    // In a 2048 pixel atlas, x = 512 and w = 256 give u from 0.25 to 0.375.
    return {static_cast<float>(e.x) / s, static_cast<float>(e.y) / s, static_cast<float>(e.x + e.w) / s,
            static_cast<float>(e.y + e.h) / s};
}

}  // namespace kx

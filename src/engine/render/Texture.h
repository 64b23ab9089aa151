#pragma once
// A 2D texture: CPU pixels plus a GL texture made on first use. Works without a GL context
// (pixels can be set, read and encoded headless); drawing needs one.
//
// Traps: row 0 is the BOTTOM row (GL convention) and UV (0, 0) is the bottom-left corner;
// PNG files are flipped on load and save so they look right. Colours are straight (not
// premultiplied) alpha. After changing pixels call Apply() so the next draw uploads them.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace kx {

enum class TextureFormat {
    RGBA32,  // 4 bytes a pixel
    RGB24,   // 3 bytes a pixel, no alpha (snapshots)
    Alpha8,  // 1 byte a pixel, sampled as (1, 1, 1, a): glyph atlases and masks
};
enum class FilterMode { Point, Bilinear, Trilinear };
enum class WrapMode { Clamp, Repeat };

class Texture {
public:
    // A texture of the given size, every byte 0 (transparent black). Sizes below 1 become 1;
    // sizes above kMaxSize are clamped (with an error logged).
    Texture(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipmaps = false);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    static constexpr int kMaxSize = 8192;

    // From tightly packed pixels in `format`, bottom row first. Null (error logged) when the data
    // is shorter than width * height * bytes per pixel.
    static std::shared_ptr<Texture> FromPixels(int width, int height, TextureFormat format,
                                               std::span<const std::uint8_t> pixels, bool mipmaps = false);
    // A texture whose pixels `paint` writes when they are first needed (drawn, read or written):
    // a picture of a screen that is never shown costs no painting. `paint` gets the texture with
    // every byte 0 and runs once, on the thread that first needs the pixels.
    static std::shared_ptr<Texture> Painted(int width, int height, std::function<void(Texture&)> paint,
                                            TextureFormat format = TextureFormat::RGBA32);
    // One colour everywhere.
    static std::shared_ptr<Texture> Solid(int width, int height, Color color);
    // From PNG bytes or a PNG file, as RGBA32. Null (error logged, naming the file) on failure.
    static std::shared_ptr<Texture> FromPng(std::span<const std::uint8_t> bytes, bool mipmaps = false);
    static std::shared_ptr<Texture> LoadPng(const std::string& path, bool mipmaps = false);

    int width() const { return width_; }
    int height() const { return height_; }
    Vector2 size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    TextureFormat format() const { return format_; }
    int bytesPerPixel() const;
    bool mipmaps() const { return mipmaps_; }

    FilterMode filterMode() const { return filter_; }
    void SetFilterMode(FilterMode mode);
    WrapMode wrapMode() const { return wrap_; }
    void SetWrapMode(WrapMode mode);

    // The CPU pixels, bottom row first. Call Apply() after writing through this.
    std::span<std::uint8_t> pixels() {
        Realize();
        return pixels_;
    }
    std::span<const std::uint8_t> pixels() const {
        Realize();
        return pixels_;
    }
    // Out-of-range coordinates are ignored (Set) or read as transparent black (Get).
    void SetPixel(int x, int y, Color color);
    Color GetPixel(int x, int y) const;
    void Fill(Color color);
    // Marks the CPU pixels changed: they are uploaded when the texture is next bound.
    void Apply() {
        if (!gpuOnly_) dirtyPixels_ = true;
    }

    // Copies the rectangle (x, y, w, h) of the active render target (RenderTexture::active(), or
    // the window's back buffer when none) into this texture at (destX, destY); the rectangle is
    // clipped to both. Needs a GL context; false when there is none. Call Apply() to draw it.
    bool ReadPixels(int x, int y, int w, int h, int destX = 0, int destY = 0);

    // The pixels as a PNG file (RGBA32 and RGB24 keep their channels; Alpha8 is grey).
    std::vector<std::uint8_t> EncodeToPNG() const;
    // False with an error logged (naming the path) when the file cannot be written.
    bool SavePng(const std::string& path) const;

    // Binds to a texture unit, uploading first when needed. False without a GL context.
    bool Bind(int unit);
    unsigned glName() const { return name_; }

private:
    friend class RenderTexture;
    struct GpuOnly {};
    struct Deferred {};
    Texture(Deferred, int width, int height, TextureFormat format);
    // Paints a Painted texture now if it has not been.
    void Realize() const {
        if (painter_) PaintNow();
    }
    void PaintNow() const;
    // Storage only on the GPU (a render target's colour buffer): no CPU pixels, never uploaded.
    Texture(GpuOnly, int width, int height);
    void Upload();
    void ApplySampler();

    int width_;
    int height_;
    TextureFormat format_;
    bool mipmaps_;
    bool gpuOnly_ = false;
    FilterMode filter_ = FilterMode::Bilinear;
    WrapMode wrap_ = WrapMode::Clamp;
    std::vector<std::uint8_t> pixels_;
    mutable std::function<void(Texture&)> painter_;
    unsigned name_ = 0;
    std::uint32_t generation_ = 0;
    bool dirtyPixels_ = true;
    bool dirtySampler_ = true;
};

}  // namespace kx

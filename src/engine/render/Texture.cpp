/*
 * Keeps an image as CPU bytes and mirrors it into a GL texture when it is bound. Bind makes the GL
 * name if the current context has none for it, then runs Upload and ApplySampler as the two dirty
 * flags ask. Pixel access calls Realize first, so a deferred painter fills the bytes before they
 * are seen. SetPixel and ReadPixels change bytes without raising the pixel flag; Apply does that.
 * A GPU-only texture holds no bytes, so pixel reads and writes on it do nothing or return empty
 * values.
 */
#include "engine/render/Texture.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/Logger.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/PngCodec.h"
#include "engine/render/RenderTexture.h"

namespace kx {
namespace {

int BytesPerPixel(TextureFormat f) {
    switch (f) {
        case TextureFormat::RGBA32:
            return 4;
        case TextureFormat::RGB24:
            return 3;
        case TextureFormat::Alpha8:
            return 1;
    }
    return 4;
}

int ClampSize(int v, const char* what) {
    if (v < 1) return 1;
    if (v > Texture::kMaxSize) {
        Logger::Error(std::string("texture: ") + what + " " + std::to_string(v) + " is above the limit " +
                      std::to_string(Texture::kMaxSize));
        return Texture::kMaxSize;
    }
    return v;
}

// Clamping comes before scaling so the result fits a byte; halves round up, so 0.5 gives 127.5 and
// is stored as 128.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

Texture::Texture(int width, int height, TextureFormat format, bool mipmaps)
    : width_(ClampSize(width, "width")), height_(ClampSize(height, "height")), format_(format), mipmaps_(mipmaps) {
    // Uses the clamped members, not the arguments, so the largest buffer is 8192 * 8192 * 4 bytes,
    // 256 MiB.
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * static_cast<size_t>(bytesPerPixel()),
                   0);
}

// Leaves pixels_ empty; PaintNow allocates it when the pixels are first needed.
Texture::Texture(Deferred, int width, int height, TextureFormat format)
    : width_(ClampSize(width, "width")), height_(ClampSize(height, "height")), format_(format), mipmaps_(false) {}

std::shared_ptr<Texture> Texture::Painted(int width, int height, std::function<void(Texture&)> paint,
                                          TextureFormat format) {
    // The constructor is private, so make_shared could not call it.
    std::shared_ptr<Texture> t(new Texture(Deferred{}, width, height, format));
    t->painter_ = std::move(paint);
    return t;
}

void Texture::PaintNow() const {
    // Const readers see the pixels as if they had always been there.
    auto* self = const_cast<Texture*>(this);
    const std::function<void(Texture&)> paint = std::move(painter_);
    // Cleared before painting: SetPixel and pixels() call Realize, which would otherwise start the
    // painter again without end. A moved-from std::function is not guaranteed to be empty, hence
    // the explicit null.
    painter_ = nullptr;
    self->pixels_.assign(
        static_cast<size_t>(width_) * static_cast<size_t>(height_) * static_cast<size_t>(bytesPerPixel()), 0);
    paint(*self);
    self->dirtyPixels_ = true;
}

Texture::Texture(GpuOnly, int width, int height)
    : width_(ClampSize(width, "width")),
      height_(ClampSize(height, "height")),
      format_(TextureFormat::RGBA32),
      mipmaps_(false),
      gpuOnly_(true) {}

Texture::~Texture() {
    // A name means something only in the context that made it; in a later one the same number may
    // belong to another texture.
    if (name_ != 0 && GraphicsDevice::Owns(generation_)) {
        glDeleteTextures(1, &name_);
        GraphicsDevice::ForgetTexture(name_);
    }
}

int Texture::bytesPerPixel() const { return BytesPerPixel(format_); }

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, TextureFormat format,
                                             std::span<const std::uint8_t> pixels, bool mipmaps) {
    // Negative sizes count as 0 here, so they cannot wrap to a huge size_t, and are refused below.
    // A 2x2 RGB24 image needs 12 bytes; surplus bytes are ignored. Oversized images are refused
    // too, since a clamped width would no longer match the row length of the data.
    const size_t need = static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0)) *
                        static_cast<size_t>(BytesPerPixel(format));
    if (width < 1 || height < 1 || width > kMaxSize || height > kMaxSize || pixels.size() < need) {
        Logger::Error("texture: " + std::to_string(pixels.size()) + " bytes do not fill " + std::to_string(width) +
                      "x" + std::to_string(height) + " pixels");
        return nullptr;
    }
    auto t = std::make_shared<Texture>(width, height, format, mipmaps);
    std::memcpy(t->pixels_.data(), pixels.data(), need);
    return t;
}

std::shared_ptr<Texture> Texture::Solid(int width, int height, Color color) {
    auto t = std::make_shared<Texture>(width, height, TextureFormat::RGBA32);
    t->Fill(color);
    return t;
}

std::shared_ptr<Texture> Texture::FromPng(std::span<const std::uint8_t> bytes, bool mipmaps) {
    PngCodec::Image image;
    std::string error;
    if (!PngCodec::Decode(bytes, 4, image, error)) {
        Logger::Error("texture: " + error);
        return nullptr;
    }
    return FromPixels(image.width, image.height, TextureFormat::RGBA32, image.pixels, mipmaps);
}

std::shared_ptr<Texture> Texture::LoadPng(const std::string& path, bool mipmaps) {
    PngCodec::Image image;
    std::string error;
    if (!PngCodec::Load(path, 4, image, error)) {
        Logger::Error("texture: " + error);
        return nullptr;
    }
    return FromPixels(image.width, image.height, TextureFormat::RGBA32, image.pixels, mipmaps);
}

void Texture::SetFilterMode(FilterMode mode) {
    // Only records the choice, so it works without a GL context; the next Bind applies it.
    filter_ = mode;
    dirtySampler_ = true;
}

void Texture::SetWrapMode(WrapMode mode) {
    wrap_ = mode;
    dirtySampler_ = true;
}

void Texture::SetPixel(int x, int y, Color c) {
    // The GPU-only test must precede the address arithmetic, because pixels_ is empty then.
    if (gpuOnly_ || x < 0 || y < 0 || x >= width_ || y >= height_) return;
    Realize();
    const int n = bytesPerPixel();
    // Rows are packed without padding: in a 4-wide RGBA32 texture, pixel (1, 2) starts at byte (2
    // * 4 + 1) * 4 = 36.
    std::uint8_t* p = pixels_.data() + (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) *
                                           static_cast<size_t>(n);
    if (format_ == TextureFormat::Alpha8) {
        p[0] = ToByte(c.a);
        return;
    }
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    if (n == 4) p[3] = ToByte(c.a);
}

Color Texture::GetPixel(int x, int y) const {
    if (gpuOnly_ || x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    Realize();
    const int n = bytesPerPixel();
    const std::uint8_t* p =
        pixels_.data() +
        (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * static_cast<size_t>(n);
    // White with the stored alpha, matching what the swizzle in Upload makes shaders see.
    if (format_ == TextureFormat::Alpha8) return {1, 1, 1, p[0] / 255.0f};
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, n == 4 ? p[3] / 255.0f : 1.0f};
}

void Texture::Fill(Color c) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) SetPixel(x, y, c);
}

bool Texture::ReadPixels(int x, int y, int w, int h, int destX, int destY) {
    if (gpuOnly_ || !GraphicsDevice::available()) return false;
    // A painter still pending would later zero the buffer and paint over the copied pixels.
    Realize();
    RenderTexture* rt = RenderTexture::active();
    if (rt != nullptr && !rt->Prepare()) return false;
    const int sourceW = rt ? rt->width() : 0;
    const int sourceH = rt ? rt->height() : 0;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, rt ? rt->glFramebuffer() : 0);
    if (rt == nullptr) glReadBuffer(GL_BACK);
    // Clip to the source (when known) and to this texture.
    if (x < 0) {
        // Cutting the source's left edge moves the destination by the same amount: x -3, w 10,
        // destX 0 becomes x 0, w 7, destX 3. The destination is clipped afterwards because this
        // step may have changed it.
        w += x;
        destX -= x;
        x = 0;
    }
    if (y < 0) {
        h += y;
        destY -= y;
        y = 0;
    }
    if (destX < 0) {
        w += destX;
        x -= destX;
        destX = 0;
    }
    if (destY < 0) {
        h += destY;
        y -= destY;
        destY = 0;
    }
    // The far edges come last, once both origins are final. The back buffer's size is not known
    // here, so only a render target limits the source.
    if (rt) {
        w = std::min(w, sourceW - x);
        h = std::min(h, sourceH - y);
    }
    w = std::min(w, width_ - destX);
    h = std::min(h, height_ - destY);
    // No overlap counts as success with nothing copied.
    if (w <= 0 || h <= 0) return true;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Steps a full texture row between lines, so a narrower rectangle lands in the right columns.
    // Alignment 1 stops GL padding rows, such as a 5-pixel RGB24 row from 15 to 16 bytes.
    glPixelStorei(GL_PACK_ROW_LENGTH, width_);
    const GLenum format = format_ == TextureFormat::RGBA32  ? GL_RGBA
                          : format_ == TextureFormat::RGB24 ? GL_RGB
                                                            : GL_RED;
    std::uint8_t* dest =
        pixels_.data() + (static_cast<size_t>(destY) * static_cast<size_t>(width_) + static_cast<size_t>(destX)) *
                             static_cast<size_t>(bytesPerPixel());
    glReadPixels(x, y, w, h, format, GL_UNSIGNED_BYTE, dest);
    // Pack settings belong to the context, so GL's defaults are put back for other readers.
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    return true;
}

std::vector<std::uint8_t> Texture::EncodeToPNG() const {
    if (gpuOnly_) return {};
    Realize();
    return PngCodec::Encode(width_, height_, bytesPerPixel(), pixels_);
}

bool Texture::SavePng(const std::string& path) const {
    const std::vector<std::uint8_t> png = EncodeToPNG();
    std::string error;
    // An empty result is EncodeToPNG's only failure signal.
    if (png.empty()) {
        Logger::Error("texture: cannot encode '" + path + "' (a render target has no CPU pixels)");
        return false;
    }
    if (!PngCodec::WriteFile(path, png, error)) {
        Logger::Error("texture: " + error);
        return false;
    }
    return true;
}

// Works on whatever is bound to GL_TEXTURE_2D, so Bind must have bound this texture first.
void Texture::Upload() {
    Realize();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (gpuOnly_) {
        // A null pointer allocates storage without filling it.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    } else {
        GLint internal = GL_RGBA8;
        GLenum format = GL_RGBA;
        if (format_ == TextureFormat::RGB24) {
            internal = GL_RGB8;
            format = GL_RGB;
        } else if (format_ == TextureFormat::Alpha8) {
            internal = GL_R8;
            format = GL_RED;
            // The one stored channel arrives as red; this routes it to alpha and reads the colour
            // channels as 1.
            const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
            glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
        }
        glTexImage2D(GL_TEXTURE_2D, 0, internal, width_, height_, 0, format, GL_UNSIGNED_BYTE, pixels_.data());
        // The smaller levels derive from level 0, so they are rebuilt after each upload.
        if (mipmaps_) glGenerateMipmap(GL_TEXTURE_2D);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    dirtyPixels_ = false;
}

void Texture::ApplySampler() {
    // A mipmap filter on a texture without its smaller levels makes it incomplete in GL, and it
    // would not sample properly. GPU-only storage has level 0 alone.
    const bool mips = mipmaps_ && !gpuOnly_;
    GLint minFilter = GL_LINEAR, magFilter = GL_LINEAR;
    if (filter_ == FilterMode::Point) {
        minFilter = mips ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
        magFilter = GL_NEAREST;
    } else if (filter_ == FilterMode::Bilinear) {
        minFilter = mips ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR;
    } else {
        minFilter = mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR;
    }
    const GLint wrap = wrap_ == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    dirtySampler_ = false;
}

bool Texture::Bind(int unit) {
    if (!GraphicsDevice::available()) return false;
    // After a context change the old name is dropped, not deleted, and both flags are raised so
    // that pixels and sampler settings are sent again. GPU-only textures get fresh storage without
    // their former contents.
    if (name_ == 0 || generation_ != GraphicsDevice::generation()) {
        name_ = 0;
        glGenTextures(1, &name_);
        generation_ = GraphicsDevice::generation();
        dirtyPixels_ = true;
        dirtySampler_ = true;
    }
    // Binding must come before Upload and ApplySampler, which both act on the bound texture.
    GraphicsDevice::BindTexture(unit, name_, dirtyPixels_ || dirtySampler_);
    if (dirtyPixels_) Upload();
    if (dirtySampler_) ApplySampler();
    return true;
}

}  // namespace kx

#pragma once
// An off-screen render target: an RGBA8 colour texture and a 24-bit depth buffer. Cameras draw
// into it when it is their targetTexture; its colour texture can be drawn like any texture.
// The GL objects are made on first use (a context must be current then).
#include <cstdint>
#include <memory>

namespace kx {

class Texture;

class RenderTexture {
public:
    // Sizes are clamped to 1..Texture::kMaxSize.
    RenderTexture(int width, int height);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    // The colour buffer, for drawing the result (it has no CPU pixels: use Texture::ReadPixels).
    const std::shared_ptr<Texture>& texture() const { return color_; }

    // The target ReadPixels reads from; null means the window's back buffer. The caller keeps
    // the render texture alive while it is active.
    static RenderTexture* active() { return active_; }
    static void SetActive(RenderTexture* target) { active_ = target; }

    // Makes the GL objects if needed; false without a context or when the driver refuses.
    bool Prepare();
    unsigned glFramebuffer() const { return framebuffer_; }

private:
    int width_;
    int height_;
    std::shared_ptr<Texture> color_;
    unsigned framebuffer_ = 0;
    unsigned depth_ = 0;
    std::uint32_t generation_ = 0;
    bool failed_ = false;
    static inline RenderTexture* active_ = nullptr;
};

}  // namespace kx

/*
 * Builds and frees the GL framebuffer behind an off-screen target. The colour texture exists from
 * construction, while the framebuffer and depth buffer wait until Prepare finds a GL context. The
 * GL names belong to the device generation they were made in, so Prepare builds new ones when that
 * number changes, and the destructor deletes only what GraphicsDevice::Owns accepts.
 */
#include "engine/render/RenderTexture.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "engine/core/Logger.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Texture.h"

namespace kx {

RenderTexture::RenderTexture(int width, int height)
    : width_(std::clamp(width, 1, Texture::kMaxSize)),
      height_(std::clamp(height, 1, Texture::kMaxSize)),
      color_(new Texture(Texture::GpuOnly{}, width_, height_)) {}

RenderTexture::~RenderTexture() {
    if (active_ == this) active_ = nullptr;
    if (GraphicsDevice::Owns(generation_)) {
        if (framebuffer_ != 0) glDeleteFramebuffers(1, &framebuffer_);
        if (depth_ != 0) glDeleteRenderbuffers(1, &depth_);
    }
}

bool RenderTexture::Prepare() {
    if (!GraphicsDevice::available()) return false;
    if (framebuffer_ != 0 && generation_ == GraphicsDevice::generation()) return true;
    if (failed_ && generation_ == GraphicsDevice::generation()) return false;
    generation_ = GraphicsDevice::generation();
    // Names left from an older generation are dropped without a delete call, since they went away
    // with their context.
    framebuffer_ = 0;
    depth_ = 0;
    if (!color_->Bind(0)) return false;
    glGenFramebuffers(1, &framebuffer_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_->glName(), 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // Framebuffer 0 is left bound on success and on failure, so a caller binds glFramebuffer()
    // itself before drawing.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Logger::Error("render texture " + std::to_string(width_) + "x" + std::to_string(height_) +
                      ": the framebuffer is incomplete (status " + std::to_string(status) + ")");
        glDeleteFramebuffers(1, &framebuffer_);
        glDeleteRenderbuffers(1, &depth_);
        framebuffer_ = 0;
        depth_ = 0;
        // Together with generation_, this stops later calls from building and logging again in the
        // same context.
        failed_ = true;
        return false;
    }
    failed_ = false;
    return true;
}

}  // namespace kx

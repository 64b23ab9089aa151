/*
 * Shadows the GL pipeline state in one file-wide cache so that repeated settings cost no GL call.
 * Each setter compares with the cache, and on a difference calls GL, stores the value and counts a
 * state change. Creating or destroying a context wipes the cache, because what it remembers
 * belongs to the old context.
 */
#include "engine/render/GraphicsDevice.h"

#include <epoxy/gl.h>

namespace kx {
namespace {

// What the context has bound; `known` false means "ask GL again", after ForgetState.
constexpr unsigned kUnknown = ~0u;
// Each field starts at a value no setter normally passes: -1 for the flags, which otherwise hold 0
// or 1, and kUnknown for names and enums. The first call after a reset therefore reaches GL.
struct Cache {
    unsigned program = kUnknown;
    unsigned vao = kUnknown;
    unsigned activeUnit = kUnknown;
    unsigned textures[GraphicsDevice::kTextureUnits];
    int blend = -1, depthTest = -1, cull = -1, scissor = -1, depthMask = -1;
    unsigned blendFunc[4] = {kUnknown, kUnknown, kUnknown, kUnknown};
    unsigned frontFace = kUnknown;
    Cache() {
        for (unsigned& t : textures) t = kUnknown;
    }
};
Cache cache;

int* FlagOf(unsigned capability) {
    switch (capability) {
        case GL_BLEND:
            return &cache.blend;
        case GL_DEPTH_TEST:
            return &cache.depthTest;
        case GL_CULL_FACE:
            return &cache.cull;
        case GL_SCISSOR_TEST:
            return &cache.scissor;
        default:
            // For a capability that is not tracked, SetEnabled calls GL and counts it every time.
            return nullptr;
    }
}

}  // namespace

GraphicsDevice::Stats GraphicsDevice::stats_;

void GraphicsDevice::ResetStats() { stats_ = Stats(); }

void GraphicsDevice::ContextCreated() {
    // From here Owns rejects names made in an earlier context, even where the new one reuses the
    // same numbers.
    ++generation_;
    available_ = true;
    ForgetState();
}

void GraphicsDevice::ContextDestroyed() {
    available_ = false;
    ForgetState();
}

void GraphicsDevice::ForgetState() { cache = Cache(); }

void GraphicsDevice::UseProgram(unsigned program) {
    if (program == cache.program) return;
    glUseProgram(program);
    cache.program = program;
    ++stats_.stateChanges;
}

void GraphicsDevice::BindVertexArray(unsigned vao) {
    if (vao == cache.vao) return;
    glBindVertexArray(vao);
    cache.vao = vao;
    ++stats_.stateChanges;
}

void GraphicsDevice::BindTexture(int unit, unsigned name, bool makeActive) {
    const auto u = static_cast<unsigned>(unit);
    // The early way out is closed to makeActive, since the right texture may sit on a unit that is
    // not active. With texture 7 already on unit 2 and unit 5 active, a plain call does nothing,
    // while a makeActive call switches the unit and skips the bind.
    if (!makeActive && u < kTextureUnits && cache.textures[u] == name) return;
    if (u != cache.activeUnit) {
        glActiveTexture(GL_TEXTURE0 + u);
        cache.activeUnit = u;
        ++stats_.stateChanges;
    }
    if (u < kTextureUnits && cache.textures[u] == name) return;  // the unit was all that was missing
    glBindTexture(GL_TEXTURE_2D, name);
    // Units from kTextureUnits up are not remembered, so a bind there goes out each time.
    if (u < kTextureUnits) cache.textures[u] = name;
    ++stats_.stateChanges;
}

void GraphicsDevice::SetEnabled(unsigned capability, bool on) {
    int* flag = FlagOf(capability);
    if (flag != nullptr && *flag == static_cast<int>(on)) return;
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
    if (flag != nullptr) *flag = static_cast<int>(on);
    ++stats_.stateChanges;
}

void GraphicsDevice::SetDepthMask(bool write) {
    if (cache.depthMask == static_cast<int>(write)) return;
    glDepthMask(write ? GL_TRUE : GL_FALSE);
    cache.depthMask = static_cast<int>(write);
    ++stats_.stateChanges;
}

void GraphicsDevice::SetBlendFunc(unsigned srcRgb, unsigned dstRgb, unsigned srcAlpha, unsigned dstAlpha) {
    unsigned* f = cache.blendFunc;
    // One GL call sets all four factors, so a difference in any of them sends the whole set.
    if (f[0] == srcRgb && f[1] == dstRgb && f[2] == srcAlpha && f[3] == dstAlpha) return;
    glBlendFuncSeparate(srcRgb, dstRgb, srcAlpha, dstAlpha);
    f[0] = srcRgb, f[1] = dstRgb, f[2] = srcAlpha, f[3] = dstAlpha;
    ++stats_.stateChanges;
}

void GraphicsDevice::SetFrontFace(unsigned mode) {
    if (mode == cache.frontFace) return;
    glFrontFace(mode);
    cache.frontFace = mode;
    ++stats_.stateChanges;
}

void GraphicsDevice::ForgetTexture(unsigned name) {
    // One texture may be bound on several units, so the scan does not stop at the first match. A
    // stale entry would make BindTexture skip a new texture that was given the same name.
    for (unsigned& t : cache.textures)
        if (t == name) t = kUnknown;
}

void GraphicsDevice::ForgetVertexArray(unsigned vao) {
    if (cache.vao == vao) cache.vao = kUnknown;
}

}  // namespace kx

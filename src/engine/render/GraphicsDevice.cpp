#include "engine/render/GraphicsDevice.h"

#include <epoxy/gl.h>

namespace kx {

GraphicsDevice::Stats GraphicsDevice::stats_;

void GraphicsDevice::ResetStats() { stats_ = Stats(); }

void GraphicsDevice::ContextCreated() {
    ++generation_;
    available_ = true;
    boundProgram_ = 0;
}

void GraphicsDevice::ContextDestroyed() {
    available_ = false;
    boundProgram_ = 0;
}

void GraphicsDevice::UseProgram(unsigned program) {
    if (program == boundProgram_) return;
    glUseProgram(program);
    boundProgram_ = program;
}

}  // namespace kx

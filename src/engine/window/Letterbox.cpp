#include "engine/window/Letterbox.h"

#include <cstdint>

namespace kx {

PixelRect Letterbox(int width, int height, int aspectW, int aspectH) {
    if (width < 1 || height < 1 || aspectW < 1 || aspectH < 1) return {};
    // Compare width/height with aspectW/aspectH exactly, in 64 bits.
    const std::int64_t lhs = static_cast<std::int64_t>(width) * aspectH;
    const std::int64_t rhs = static_cast<std::int64_t>(height) * aspectW;
    PixelRect r;
    if (lhs > rhs) {  // too wide: bars left and right
        r.height = height;
        r.width = static_cast<int>(static_cast<std::int64_t>(height) * aspectW / aspectH);
        if (r.width < 1) r.width = 1;
        r.x = (width - r.width) / 2;
    } else {  // too tall (or exact): bars above and below
        r.width = width;
        r.height = static_cast<int>(static_cast<std::int64_t>(width) * aspectH / aspectW);
        if (r.height < 1) r.height = 1;
        r.y = (height - r.height) / 2;
    }
    return r;
}

}  // namespace kx

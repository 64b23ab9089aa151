/*
 * Holds the display state that WindowToViewport maps pointers with, so SetDisplay has to run after
 * a resize before positions are converted.
 */
#include "engine/window/Screen.h"

namespace kx {

void Screen::SetDisplay(int drawableW, int drawableH, int windowW, int windowH, bool fullScreen) {
    // At least 1 pixel each way, or Letterbox would return an empty viewport.
    drawableWidth_ = drawableW > 0 ? drawableW : 1;
    drawableHeight_ = drawableH > 0 ? drawableH : 1;
    pixelScale_ = windowW > 0 ? static_cast<float>(drawableWidth_) / static_cast<float>(windowW) : 1.0f;
    viewport_ = Letterbox(drawableWidth_, drawableHeight_);
    fullScreen_ = fullScreen;
    (void)windowH;
}

void Screen::Reset() {
    viewport_ = {0, 0, 540, 960};
    drawableWidth_ = 540;
    drawableHeight_ = 960;
    pixelScale_ = 1;
    fullScreen_ = false;
}

// With scale 2, a 1080x1920 drawable and the viewport at (0, 0), point (10, 20) becomes (20,
// 1880).
Vector2 Screen::WindowToViewport(Vector2 p) {
    const float px = p.x * pixelScale_;
    const float pyFromBottom = static_cast<float>(drawableHeight_) - p.y * pixelScale_;
    return {px - static_cast<float>(viewport_.x), pyFromBottom - static_cast<float>(viewport_.y)};
}

}  // namespace kx

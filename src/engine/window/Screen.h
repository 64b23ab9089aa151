#pragma once
// The game's view on the display. width()/height() are the letterboxed game viewport in drawable
// (device) pixels; the window keeps them current on every resize. Headless they stay at the
// default portrait 540x960, so layout and camera maths work without a window.
// To map a pointer from window coordinates (points, origin top-left) into the game viewport:
// WindowToViewport.
#include "engine/core/Math.h"
#include "engine/window/Letterbox.h"

namespace kx {

class Screen {
public:
    static int width() { return viewport_.width; }
    static int height() { return viewport_.height; }
    // The game viewport inside the drawable, bottom-left origin, drawable pixels.
    static PixelRect viewport() { return viewport_; }
    static int drawableWidth() { return drawableWidth_; }
    static int drawableHeight() { return drawableHeight_; }
    // Drawable pixels per window point (2 on a typical high-DPI display).
    static float pixelScale() { return pixelScale_; }
    static bool fullScreen() { return fullScreen_; }

    // A window position in points (origin top-left, as SDL reports pointers) to game viewport
    // pixels with the origin at the bottom-left; points in the bars fall outside 0..width/height.
    static Vector2 WindowToViewport(Vector2 windowPoint);

    // Set by the window: drawable size in pixels and window size in points.
    static void SetDisplay(int drawableW, int drawableH, int windowW, int windowH, bool fullScreen);
    // Back to the headless default (540x960, scale 1).
    static void Reset();

private:
    static inline PixelRect viewport_{0, 0, 540, 960};
    static inline int drawableWidth_ = 540;
    static inline int drawableHeight_ = 960;
    static inline float pixelScale_ = 1;
    static inline bool fullScreen_ = false;
};

}  // namespace kx

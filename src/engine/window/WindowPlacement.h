#pragma once
// Where the window was and how big, kept between launches in a small JSON file
// ({"width": 540, "height": 960, "x": 80, "y": 40, "fullScreen": false}). Sizes and positions
// are window points (SDL's window coordinates), the position the top-left corner on the desktop.
// width/height are the windowed size even while full screen, so leaving full screen restores it.
// Trap: a position is only meaningful where the desktop lets programs place windows (not Wayland):
// hasPosition false means "let the desktop choose" (centred).
#include <filesystem>
#include <span>
#include <string>

#include "engine/window/Letterbox.h"

namespace kx {

struct WindowPlacement {
    static constexpr int kMinWidth = 90;  // the window's minimum size
    static constexpr int kMinHeight = 160;
    static constexpr int kMaxSize = 16384;
    static constexpr int kMaxCoordinate = 1 << 20;  // beyond any desktop; larger reads as broken

    int width = 540;
    int height = 960;
    bool hasPosition = false;
    int x = 0;
    int y = 0;
    bool fullScreen = false;
    bool operator==(const WindowPlacement&) const = default;

    // The placement stored in `file`. A missing file gives the defaults quietly; an unreadable,
    // malformed or out-of-range one gives the defaults and sets `warning` to one line saying why.
    static WindowPlacement Load(const std::filesystem::path& file, std::string& warning);
    // Writes through a temporary file and a rename, so a crash leaves the old file or the new one,
    // never half of one. Creates the folder. False with `error` set when nothing was replaced.
    bool Save(const std::filesystem::path& file, std::string& error) const;

    // This placement kept on the desktop: a window whose title-bar strip (the top 32 points)
    // shows on none of `displays` (their bounds, y growing down) is centred on the first display;
    // a size larger than that display shrinks to fit it. Without displays it is left as it is.
    WindowPlacement OnScreen(std::span<const PixelRect> displays) const;
};

}  // namespace kx

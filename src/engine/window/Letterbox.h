#pragma once
// Fitting the game's fixed aspect into any drawable: the largest centred rectangle of that aspect,
// with bars left and right or above and below. Pure integer maths, in drawable pixels with the
// origin at the bottom-left (GL viewport convention).

namespace kx {

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelRect&) const = default;
};

// The game is portrait 9:16.
inline constexpr int kAspectWidth = 9;
inline constexpr int kAspectHeight = 16;

// The viewport for a drawable of `width` x `height` pixels and an aspect of aspectW:aspectH.
// Sizes below 1 give an empty rectangle; the leftover of an odd bar goes to the right/top.
PixelRect Letterbox(int width, int height, int aspectW = kAspectWidth, int aspectH = kAspectHeight);

}  // namespace kx

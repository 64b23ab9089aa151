#pragma once
// The decoration of a share snapshot: a square card painted on the CPU and drawn by the snapshot
// camera as a quad behind the model. It carries the menu's sky as a gradient, rays and a glow
// behind the gun, a white frame, the game's name at the top and the gun's name with its finish
// at the bottom, so a shared picture says what it is without the game around it.
//
// Pixels: (0, 0) is the bottom-left, the card is `side` pixels square. Text needs the UI font;
// without it the card keeps everything but the words.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace kx {
class Texture;
}

class SnapshotCard {
public:
    static constexpr std::string_view kTitle = "KESTRIX";
    // Vertical centres of the words, as fractions of the side from the bottom.
    static constexpr float kTitleY = 0.875f;
    static constexpr float kNameY = 0.125f;
    static constexpr float kFinishY = 0.06f;
    // The frame: inset and thickness as fractions of the side.
    static constexpr float kFrameInset = 0.03f;
    static constexpr float kFrameWidth = 0.012f;
    static const kx::Color kSkyTop, kSkyBottom, kInk;

    // Paints the whole card over `card` (RGBA32) and applies it.
    static void Paint(kx::Texture& card, std::string_view name, std::string_view finish);
    // The two halves of Paint: everything that is the same for every gun (slow: per pixel), and
    // the gun's words over it. A card shown for gun after gun keeps a copy of the first.
    static void PaintBack(kx::Texture& card);
    static void PaintName(kx::Texture& card, std::string_view name, std::string_view finish);
    // A fresh RGBA32 card `side` pixels square.
    static std::shared_ptr<kx::Texture> Make(int side, std::string_view name, std::string_view finish);
    // The pixels of PaintBack for a card `side` pixels square (RGBA32), painted the first time a
    // process asks for that side: every menu builds a snapshot, few players share. Main thread only.
    static const std::vector<std::uint8_t>& Back(int side);
};

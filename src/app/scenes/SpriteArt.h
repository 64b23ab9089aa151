#pragma once
// Procedural sprites the scenes share: soft-edged shapes and the stone warning's marker and edge.
#include <memory>

#include "engine/core/Math.h"

namespace kx {
class Sprite;
}

namespace kestrix {

class SpriteArt {
public:
    // Alpha of a pixel whose centre lies `signedDistance` pixels outside a shape (a 1-pixel soft edge).
    static float Coverage(float signedDistance);
    // Signed distance from a pixel centre to a rounded rectangle of w x h pixels, corner radius r.
    static float RoundedDistance(float px, float py, float w, float h, float r);

    // The stone warning: a white disc with a dark exclamation mark (world sprite). The renderer's
    // colour blinks it between white and the warning colour; the dark mark stays readable in both.
    static std::shared_ptr<kx::Sprite> WarningMarker();
    // A bar hanging down from its top edge, fading out downwards: the line on the top edge of the view.
    static std::shared_ptr<kx::Sprite> WarningEdge();
    // (Both are made once per process and shared.)
    static constexpr kx::Color kWarningFrom{1.0f, 138.0f / 255.0f, 61.0f / 255.0f, 0.0f};
    static constexpr kx::Color kWarningTo{1.0f, 59.0f / 255.0f, 48.0f / 255.0f, 1.0f};

private:
    static std::shared_ptr<kx::Sprite> MakeWarningMarker();
    static std::shared_ptr<kx::Sprite> MakeWarningEdge();
};

}  // namespace kestrix

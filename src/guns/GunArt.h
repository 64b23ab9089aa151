#pragma once
// Makes the art of the gun records once per process: each record's mesh, its in-run material
// (gunMat) and menu material (gunMatUI) wearing skin 0, the "_ToonMask" texture of the menu
// displays, the shadow texture, and every skin's texture and icon. Records that already have a
// mesh are left alone, so calling it again costs nothing.
//
// The shadow texture is kShadowSize square and covers model x and y from -kShadowHalfExtent to
// +kShadowHalfExtent round the gun's origin (alpha = shape): a projector placed on the gun with
// the gun's angles draws it with orthographicSize kShadowHalfExtent and aspect 1.
// A record naming an unknown model (the content check reports it) is drawn as the first model.
#include <memory>

struct GunModel;
struct GunSettings;
struct Guns;
namespace kx {
class Texture;
}

class GunArt {
public:
    static constexpr int kShadowSize = 128;
    static constexpr float kShadowHalfExtent = 1.35f;

    static void Make(Guns& guns);
    static const GunModel& ModelOf(const GunSettings& gun);
    // The "_ToonMask" of the menu displays (shared): the toon band everywhere but along the
    // body's top edge, which stays lit like a rim highlight.
    static std::shared_ptr<kx::Texture> Mask();
};

#pragma once
// The sixteen procedural gun models: each is a side view of parts (outlines, boxes, barrels,
// discs) extruded toward the camera, plus what the playable gun needs: the shot points, the solid
// boxes, mass and damping. Model space: world units, muzzle toward +x, top toward +y, the shape
// roughly centred on the origin (the shadow texture is centred there too).
//
// The shot points: the run pushes along (gunPoint_1 - gunPoint_2) at gunPoint_2. Both lie on the
// bore line, gunPoint_2 ahead and gunPoint_1 behind it (at the ejection port, where the shell
// leaves), so the push points from muzzle to rear: recoil. Where gunPoint_2 sits along the bore does
// not change a straight kick, but the run shapes a tilted shot (less sideways, little downward), and
// that sideways part twists the gun by gunPoint_2's distance ahead of the centre of mass: the long
// automatics take it over the grip, not at the muzzle, or a tilted burst flings them round. At the
// start orientation (Euler z = -90) the transform maps model (x, y) to world (y, -x): the muzzle
// points down and the push (-L, 0) becomes (0, +L), straight up. The bore lies `arm` above the centre
// of mass, so the same push turns the gun muzzle-up (counter-clockwise in model space) at `spin`
// degrees/s per shot of the record's force. A shot coasts spin / angularDrag degrees: a gun that
// stops well short of a turn comes round to aim again only by firing more.
//
// Parts are painted with the worn skin: "body" parts take the skin's pattern (planar over the
// side view), "trim" parts (wood, brass, rubber, lights) keep their own colour, which the skin may
// tint. See GunSkins for the texture layout.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace kx {
class Mesh;
}

struct GunPart {
    enum class Shape { Outline, Box, Barrel, Disc };
    Shape shape = Shape::Box;
    std::vector<kx::Vector2> outline;  // Outline; Box as its four corners
    kx::Vector2 center{0.0f};          // Barrel: (middle x, bore y); Disc: centre
    kx::Vector2 size{0.0f};            // Barrel: (length, radius); Disc: (radius, -)
    float angle = 0;                   // Box: degrees about its centre
    float depth = 0.2f;                // extrusion toward the camera (z), Barrel/Disc use their radius/depth
    kx::Color color{1.0f};
    bool trim = false;
};

struct GunBox {
    kx::Vector2 center{0.0f};
    kx::Vector2 size{0.0f};
};

struct GunModel {
    std::string_view kind;
    std::vector<GunPart> parts;      // back to front is sorted when painting; listed in build order
    kx::Vector2 gunPoint1{0.0f};     // rear point on the bore line (shell ejection)
    kx::Vector2 gunPoint2{0.0f};     // ahead on the bore line: the impulse lands here
    std::vector<GunBox> solids;      // solid colliders
    GunBox trigger;                  // the side view's bounds plus a margin: what meets pick-ups
    kx::Vector2 lo{0.0f}, hi{0.0f};  // bounds of the side view
    float mass = 1;                  // kg
    float drag = 1;                  // linear damping per second
    float angularDrag = 1;           // angular damping per second
    float spin = 360;                // degrees per second one shot of the record's force adds at the start
    float comX = 0;                  // centre of mass along x (its height follows from spin)
};

class GunModels {
public:
    static constexpr float kTriggerMargin = 0.06f;  // units the trigger box stands out of the shape

    static const std::vector<GunModel>& All();
    // Null for an unknown kind.
    static const GunModel* Find(std::string_view kind);

    // Rotational inertia about the solids' centroid for the model's mass, as the physics computes
    // it from the solid boxes (kg m^2).
    static float Inertia(const GunModel& model);
    // The centre of mass that makes one shot of `shootForce` add `spin` (x = comX, y below the bore).
    static kx::Vector3 CenterOfMass(const GunModel& model, float shootForce);

    // One mesh, vertex coloured, UVs laid out for the skin textures (see GunSkins).
    static std::shared_ptr<kx::Mesh> BuildMesh(const GunModel& model);

    // The side view rasterised, 2x2 supersampled: per pixel the summed vertex colours of body and
    // of trim samples (each a share of the pixel), the coverage 0..1, and whether it lies on a line
    // between two parts. Pixel (0, 0) is the bottom-left, at model point `origin`; `unitsPerPixel`.
    struct Paint {
        int width = 0, height = 0;
        kx::Vector2 origin{0.0f};
        float unitsPerPixel = 1;
        std::vector<kx::Color> body;  // rgb: vertex colour x share of body samples
        std::vector<kx::Color> trim;  // rgb: vertex colour x share of trim samples
        std::vector<float> coverage;
        std::vector<std::uint8_t> edge;
        std::vector<float> outline;  // the coverage grown by two pixels: a dark ring round the shape
    };
    static Paint PaintSide(const GunModel& model, int width, int height, kx::Vector2 origin, float unitsPerPixel);
    // A paint that fits the whole side view into width x height with `pad` pixels round it.
    static Paint PaintFitted(const GunModel& model, int width, int height, int pad);
};

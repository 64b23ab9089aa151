/*
 * Describes the guns as flat side views of coloured parts and derives the mesh, the physics
 * numbers and the painted pictures from them. MakeModels draws the guns with Def, whose Done
 * measures the parts and sets the trigger box; All builds the list once and Find searches it.
 * BuildMesh gives the parts thickness and UVs, while PaintSide rasterises the same parts, so mesh,
 * shadow and icon agree. Inertia and CenterOfMass read the solid boxes and feel numbers instead. A
 * part's place in its list matters: PaintSide stores it as the part's id, and it settles ties in
 * depth.
 */
#include "guns/GunModels.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "guns/GunSkins.h"

namespace {

using kx::Color;
using kx::Vector2;
using kx::Vector3;

// Part angles and Feel's spin are written in degrees; this converts them where sines or angular
// speeds are worked out.
constexpr float kDegToRad = 3.14159265f / 180.0f;

// Vertex colours. Body shades multiply the skin; trims keep their colour.
const Color B{1.0f, 1.0f, 1.0f, 1};         // the skin itself
// The shades S, D and K are used without the trim flag, so they darken whatever skin the gun
// wears: where the skin is 0.5, S gives about 0.4.
const Color S{0.80f, 0.80f, 0.82f, 1};      // a shade darker
const Color D{0.52f, 0.52f, 0.56f, 1};      // frames, grips
const Color K{0.32f, 0.32f, 0.36f, 1};      // barrels, sights, slots
// The colour alone does not make a trim. From here on the colours are passed with trim = true;
// without the flag the part would take the skin's pattern over its own colour.
const Color W{0.74f, 0.45f, 0.25f, 1};      // wood
const Color WD{0.56f, 0.33f, 0.18f, 1};     // wood, darker
const Color R{0.22f, 0.22f, 0.25f, 1};      // rubber
const Color BR{0.94f, 0.74f, 0.34f, 1};     // brass
const Color RED{0.96f, 0.24f, 0.20f, 1};    // a lens
const Color CYAN{0.35f, 0.95f, 1.0f, 1};    // glowing coils
const Color ORANGE{1.0f, 0.56f, 0.16f, 1};  // tips
const Color LENS{0.40f, 0.80f, 1.0f, 1};

// Corners of a box turned by `angle` degrees, counter-clockwise with y up, about its centre. A box
// of size (2, 1) turned by 90 has its first corner (-1, -0.5) moved to (0.5, -1).
std::vector<Vector2> Corners(Vector2 c, Vector2 size, float angle) {
    const float a = angle * kDegToRad, cs = std::cos(a), sn = std::sin(a);
    const Vector2 h = size * 0.5f;
    std::vector<Vector2> out;
    // The corners go round the box in order. Inside joins neighbouring points with edges, so
    // swapping two of them would make a bow tie with missing areas.
    for (const Vector2 k : {Vector2(-h.x, -h.y), Vector2(h.x, -h.y), Vector2(h.x, h.y), Vector2(-h.x, h.y)})
        out.push_back(c + Vector2(k.x * cs - k.y * sn, k.x * sn + k.y * cs));
    return out;
}

// A small language for the side views: coordinates are corners, so the numbers read as a drawing.
class Def {
public:
    // Each drawing call returns the same Def, so calls can be chained or made from a loop on a
    // named Def. Done ends the work.
    explicit Def(std::string_view kind) { m_.kind = kind; }

    // A free polygon, extruded by BuildMesh to the given depth. List the points round the shape,
    // without repeating the first one; concave shapes such as a frame with its grip are fine.
    // Centre, size and angle are not set here, so read only the outline of such a part.
    Def& Out(std::vector<Vector2> pts, float depth, Color c, bool trim = false) {
        GunPart p;
        p.shape = GunPart::Shape::Outline;
        p.outline = std::move(pts);
        p.depth = depth;
        p.color = c;
        p.trim = trim;
        m_.parts.push_back(std::move(p));
        return *this;
    }
    // Give the lower left corner first, then the upper right: swapped corners would make the size
    // negative. The slide of the first pistol, (-0.66, 0.06) to (0.66, 0.33), becomes centre (0,
    // 0.195) and size (1.32, 0.27).
    Def& Box(float x0, float y0, float x1, float y1, float depth, Color c, bool trim = false) {
        return RBox({(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}, {x1 - x0, y1 - y0}, 0.0f, depth, c, trim);
    }
    // The shape is stored twice: centre, size and angle for the mesh, and the turned corners for
    // bounds and painting. Change one and the other must follow, or the picture and the mesh part
    // ways. A negative angle leans the top toward the muzzle, as on the pistol grips.
    Def& RBox(Vector2 centre, Vector2 size, float angle, float depth, Color c, bool trim = false) {
        GunPart p;
        p.shape = GunPart::Shape::Box;
        p.center = centre;
        p.size = size;
        p.angle = angle;
        p.outline = Corners(centre, size, angle);
        p.depth = depth;
        p.color = c;
        p.trim = trim;
        m_.parts.push_back(std::move(p));
        return *this;
    }
    // Here size means length and radius, not width and height, and BuildMesh reads it that way.
    // The outline is the cylinder's silhouette, 2r tall, and the depth is also 2r so that the part
    // sorts by its real thickness. The musket's barrel, from -0.40 to 1.28 with radius 0.04, is
    // 1.68 long and 0.08 deep.
    Def& Barrel(float x0, float x1, float y, float r, Color c, bool trim = false) {
        GunPart p;
        p.shape = GunPart::Shape::Barrel;
        p.center = {(x0 + x1) * 0.5f, y};
        p.size = {x1 - x0, r};
        p.outline = Corners(p.center, {x1 - x0, 2 * r}, 0.0f);
        p.depth = 2 * r;
        p.color = c;
        p.trim = trim;
        m_.parts.push_back(std::move(p));
        return *this;
    }
    // A round part seen face on, with its radius in size.x. Its outline stays empty, so code that
    // walks outlines has to handle Disc first, as Done, Inside and Bounds do.
    Def& Disc(float cx, float cy, float r, float depth, Color c, bool trim = false) {
        GunPart p;
        p.shape = GunPart::Shape::Disc;
        p.center = {cx, cy};
        p.size = {r, r};
        p.depth = depth;
        p.color = c;
        p.trim = trim;
        m_.parts.push_back(std::move(p));
        return *this;
    }
    // A physics box, given by its lower left and upper right corners; it is not drawn and does not
    // count toward lo and hi. Keep overlaps between solids small, because Inertia adds up their
    // areas and counts shared ground twice.
    Def& Solid(float x0, float y0, float x1, float y1) {
        m_.solids.push_back({{(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}, {x1 - x0, y1 - y0}});
        return *this;
    }
    // Both shot points lie at the same height, so the push at the start orientation has no
    // sideways part. rearX must be less than muzzleX: the other way round the gun would be pushed
    // down, and GunCheck would report 180 degrees.
    Def& Points(float rearX, float muzzleX, float boreY) {
        m_.gunPoint1 = {rearX, boreY};
        m_.gunPoint2 = {muzzleX, boreY};
        return *this;
    }
    // spin is the turning speed, in degrees per second, that one shot should give, and comX is
    // where along the gun its centre of mass sits. The height of that centre is not given here;
    // CenterOfMass works it out from spin, the inertia and the shot force.
    Def& Feel(float mass, float drag, float angularDrag, float spin, float comX) {
        m_.mass = mass, m_.drag = drag, m_.angularDrag = angularDrag, m_.spin = spin, m_.comX = comX;
        return *this;
    }
    // Call this once, last: it moves the model out of the Def. It measures the drawn parts, turned
    // corners included, so parts added later would be missing from lo, hi and the trigger box.
    GunModel Done() {
        // The start values are inside out, so the first part replaces both. The first pistol ends
        // with lo (-0.66, -0.69) and hi (0.69, 0.38), a span of 1.35 by 1.07.
        Vector2 lo(1e9f), hi(-1e9f);
        for (const GunPart& p : m_.parts) {
            if (p.shape == GunPart::Shape::Disc) {
                lo = glm::min(lo, p.center - p.size.x), hi = glm::max(hi, p.center + p.size.x);
            } else {
                for (const Vector2 q : p.outline) lo = glm::min(lo, q), hi = glm::max(hi, q);
            }
        }
        m_.lo = lo, m_.hi = hi;
        const float k = GunModels::kTriggerMargin;
        // The margin is added on both sides, hence 2 * k. It surrounds the drawn shape, not the
        // solids, so a solid drawn far outside the picture would leave the trigger box and fail
        // GunCheck.
        m_.trigger = {(lo + hi) * 0.5f, hi - lo + Vector2(2 * k)};
        return std::move(m_);
    }

private:
    GunModel m_;
};

// The side views have the muzzle toward +x and y up. The order counts: the first model is the
// fallback for unknown names and the gun of the app icon. A detail on a surface needs a slightly
// larger depth, such as 0.26 on a slide of 0.25, or it is painted under it. Stay within 1.35 units
// of the origin, the reach of the shadow picture; the longest gun, the musket, runs from -1.24 to
// 1.28.
std::vector<GunModel> MakeModels() {
    std::vector<GunModel> v;

    // A polymer pistol: slide over a dark frame, slanted grip.
    v.push_back(Def("glock")
                    .Out({{-0.62f, 0.08f},
                          {0.60f, 0.08f},
                          {0.60f, -0.02f},
                          {-0.12f, -0.02f},
                          {-0.20f, -0.64f},
                          {-0.56f, -0.64f},
                          {-0.50f, -0.18f},
                          {-0.64f, -0.02f}},
                         0.22f, D)
                    .Box(-0.66f, 0.06f, 0.66f, 0.33f, 0.25f, B)
                    .Box(-0.58f, 0.10f, -0.555f, 0.30f, 0.26f, S)
                    .Box(-0.52f, 0.10f, -0.495f, 0.30f, 0.26f, S)
                    .Box(-0.46f, 0.10f, -0.435f, 0.30f, 0.26f, S)
                    .Box(-0.02f, 0.22f, 0.22f, 0.31f, 0.26f, K)
                    .Box(0.55f, 0.33f, 0.61f, 0.38f, 0.08f, K)
                    .Box(-0.62f, 0.33f, -0.52f, 0.38f, 0.12f, K)
                    .Box(0.66f, 0.14f, 0.69f, 0.26f, 0.12f, K)
                    .Box(-0.14f, -0.20f, 0.18f, -0.15f, 0.16f, D)
                    .Box(0.13f, -0.20f, 0.18f, -0.02f, 0.16f, D)
                    .Box(-0.02f, -0.15f, 0.03f, -0.03f, 0.06f, K)
                    .RBox({-0.35f, -0.36f}, {0.22f, 0.42f}, -8, 0.235f, K)
                    .Box(-0.58f, -0.69f, -0.18f, -0.63f, 0.24f, K)
                    .Solid(-0.66f, 0.06f, 0.66f, 0.33f)
                    .Solid(-0.56f, -0.64f, -0.14f, 0.06f)
                    .Points(-0.05f, 0.60f, 0.20f)
                    .Feel(1.2f, 1.0f, 0.8f, 460, -0.15f)
                    .Done());

    // A six-shooter: long barrel with a rib, fat cylinder, wooden grip.
    v.push_back(Def("revolver")
                    .Barrel(0.12f, 0.92f, 0.24f, 0.07f, B)
                    .Box(0.12f, 0.28f, 0.92f, 0.33f, 0.08f, S)
                    .Box(0.12f, 0.12f, 0.62f, 0.20f, 0.12f, S)
                    .Box(0.84f, 0.33f, 0.90f, 0.39f, 0.05f, K)
                    .Out({{-0.34f, 0.36f},
                          {0.16f, 0.36f},
                          {0.16f, 0.04f},
                          {0.04f, 0.02f},
                          {-0.06f, -0.08f},
                          {-0.24f, -0.06f},
                          {-0.34f, 0.12f}},
                         0.20f, S)
                    .Box(-0.16f, 0.06f, 0.14f, 0.35f, 0.34f, B)
                    .Box(-0.13f, 0.09f, 0.11f, 0.11f, 0.345f, D)
                    .Box(-0.13f, 0.195f, 0.11f, 0.215f, 0.345f, D)
                    .Box(-0.13f, 0.30f, 0.11f, 0.32f, 0.345f, D)
                    .RBox({-0.36f, 0.35f}, {0.10f, 0.09f}, 20, 0.08f, K)
                    .Out({{-0.34f, 0.12f},
                          {-0.18f, -0.04f},
                          {-0.24f, -0.30f},
                          {-0.34f, -0.58f},
                          {-0.58f, -0.58f},
                          {-0.52f, -0.30f},
                          {-0.46f, 0.02f}},
                         0.26f, W, true)
                    .Box(-0.58f, -0.62f, -0.34f, -0.56f, 0.24f, D)
                    .Box(-0.14f, -0.22f, 0.08f, -0.18f, 0.14f, D)
                    .Box(0.04f, -0.22f, 0.08f, -0.02f, 0.14f, D)
                    .Box(-0.06f, -0.16f, -0.02f, -0.05f, 0.05f, K)
                    .Solid(-0.42f, 0.04f, 0.92f, 0.38f)
                    .Solid(-0.58f, -0.60f, -0.18f, 0.06f)
                    .Points(0.02f, 0.86f, 0.24f)
                    .Feel(1.6f, 1.0f, 0.8f, 520, -0.05f)
                    .Done());

    // A boxy SMG: magazine in the grip, folding wire stock, short barrel.
    v.push_back(Def("uzi")
                    .Box(-0.48f, 0.02f, 0.44f, 0.30f, 0.24f, B)
                    .Box(-0.46f, 0.30f, 0.40f, 0.34f, 0.18f, S)
                    .Box(0.18f, 0.34f, 0.26f, 0.40f, 0.10f, K)
                    .Box(0.36f, 0.34f, 0.42f, 0.42f, 0.06f, K)
                    .Box(-0.44f, 0.34f, -0.38f, 0.41f, 0.08f, K)
                    .Barrel(0.44f, 0.52f, 0.15f, 0.075f, D)
                    .Barrel(0.52f, 0.66f, 0.15f, 0.04f, K)
                    .RBox({-0.01f, -0.30f}, {0.22f, 0.64f}, -5, 0.22f, D)
                    .RBox({-0.03f, -0.66f}, {0.24f, 0.08f}, -5, 0.22f, K)
                    .RBox({0.0f, -0.28f}, {0.16f, 0.42f}, -5, 0.235f, K)
                    .Box(0.10f, -0.20f, 0.36f, -0.16f, 0.14f, D)
                    .Box(0.32f, -0.20f, 0.36f, 0.02f, 0.14f, D)
                    .Box(0.16f, -0.15f, 0.20f, -0.02f, 0.05f, K)
                    .Box(-0.88f, -0.10f, -0.82f, 0.24f, 0.20f, K)
                    .Box(-0.84f, 0.17f, -0.48f, 0.21f, 0.08f, D)
                    .RBox({-0.66f, 0.04f}, {0.36f, 0.04f}, 8, 0.08f, D)
                    .Solid(-0.48f, 0.02f, 0.66f, 0.34f)
                    .Solid(-0.14f, -0.70f, 0.12f, 0.02f)
                    .Points(-0.05f, 0.60f, 0.15f)
                    .Feel(1.7f, 1.0f, 0.6f, 110, -0.05f)
                    .Done());

    // A pump shotgun: barrel over a magazine tube, ribbed wooden pump and stock.
    Def shotgun("shotgun");
    // This gun is a named Def because a loop adds some of its parts; the chained calls here change
    // the same object.
    shotgun.Barrel(0.02f, 1.08f, 0.22f, 0.05f, D)
        .Barrel(0.02f, 0.96f, 0.11f, 0.045f, D)
        .Box(0.90f, 0.06f, 0.98f, 0.28f, 0.13f, K)
        .Box(1.02f, 0.27f, 1.06f, 0.30f, 0.04f, BR, true)
        .Box(0.36f, 0.04f, 0.78f, 0.18f, 0.16f, W, true);
    // Five grooves across the pump, the last from 0.74 to 0.765 and so still inside its end at
    // 0.78. Their depth of 0.165 lifts them just clear of the pump's 0.16; at equal depth the
    // faces would coincide in the mesh.
    for (const float x : {0.42f, 0.50f, 0.58f, 0.66f, 0.74f})
        shotgun.Box(x, 0.04f, x + 0.025f, 0.18f, 0.165f, WD, true);
    // Done empties the named Def, so nothing may be added to it after this statement. The centre
    // of mass at x = -0.40 falls in the stock's solid, whose floor is -0.16. With the bore at 0.22
    // the arm found by CenterOfMass may be at most 0.38 before GunCheck objects.
    v.push_back(shotgun.Box(-0.34f, 0.03f, 0.06f, 0.30f, 0.22f, B)
                    .Box(-0.20f, 0.16f, 0.0f, 0.25f, 0.225f, K)
                    .Box(-0.26f, -0.10f, 0.0f, -0.06f, 0.12f, D)
                    .Box(-0.04f, -0.10f, 0.0f, 0.03f, 0.12f, D)
                    .Box(-0.15f, -0.05f, -0.11f, 0.03f, 0.05f, K)
                    .Out({{-0.34f, 0.30f},
                          {-0.34f, 0.03f},
                          {-0.50f, -0.06f},
                          {-1.04f, -0.16f},
                          {-1.04f, 0.22f},
                          {-0.60f, 0.24f}},
                         0.20f, W, true)
                    .Box(-1.10f, -0.17f, -1.04f, 0.23f, 0.20f, R, true)
                    .Solid(-0.34f, 0.03f, 1.08f, 0.28f)
                    .Solid(-1.10f, -0.16f, -0.34f, 0.26f)
                    .Points(-0.20f, 1.00f, 0.22f)
                    .Feel(2.0f, 1.0f, 0.7f, 420, -0.40f)
                    .Done());

    // A tactical pistol with a rail and a long suppressor.
    v.push_back(Def("fnp")
                    .Out({{-0.60f, 0.08f},
                          {0.50f, 0.08f},
                          {0.50f, -0.04f},
                          {-0.10f, -0.04f},
                          {-0.16f, -0.62f},
                          {-0.54f, -0.62f},
                          {-0.48f, -0.18f},
                          {-0.62f, -0.02f}},
                         0.22f, D)
                    .Box(0.22f, -0.05f, 0.50f, 0.02f, 0.20f, K)
                    .Box(-0.64f, 0.06f, 0.54f, 0.32f, 0.24f, B)
                    .Box(0.30f, 0.10f, 0.325f, 0.28f, 0.245f, S)
                    .Box(0.36f, 0.10f, 0.385f, 0.28f, 0.245f, S)
                    .Box(-0.58f, 0.10f, -0.555f, 0.28f, 0.245f, S)
                    .Box(-0.52f, 0.10f, -0.495f, 0.28f, 0.245f, S)
                    .Box(-0.06f, 0.22f, 0.16f, 0.31f, 0.245f, K)
                    .Box(-0.62f, 0.32f, -0.52f, 0.37f, 0.12f, K)
                    .Barrel(0.54f, 0.62f, 0.19f, 0.04f, K)
                    .Barrel(0.62f, 1.02f, 0.19f, 0.085f, K)
                    .Box(0.64f, 0.10f, 0.66f, 0.28f, 0.18f, D)
                    .Box(0.98f, 0.10f, 1.00f, 0.28f, 0.18f, D)
                    .Box(-0.10f, -0.20f, 0.20f, -0.16f, 0.16f, D)
                    .Box(0.16f, -0.20f, 0.20f, -0.04f, 0.16f, D)
                    .Box(0.0f, -0.15f, 0.04f, -0.04f, 0.05f, K)
                    .RBox({-0.33f, -0.36f}, {0.22f, 0.40f}, -8, 0.235f, K)
                    .Box(-0.55f, -0.67f, -0.14f, -0.61f, 0.24f, K)
                    .Solid(-0.64f, 0.06f, 1.02f, 0.32f)
                    .Solid(-0.55f, -0.64f, -0.10f, 0.06f)
                    .Points(-0.05f, 0.65f, 0.19f)
                    .Feel(1.6f, 1.0f, 0.6f, 360, -0.15f)
                    .Done());

    // A classic SMG: slim ribbed forearm, curved magazine, fixed stock, drum rear sight.
    Def mp5("mp5");
    // The slim barrel and the forearm come before the ribs, but it is depth, not this order, that
    // puts the ribs on top.
    mp5.Box(-0.40f, 0.06f, 0.36f, 0.30f, 0.22f, B)
        .Barrel(0.30f, 0.72f, 0.25f, 0.045f, D)
        .Box(0.24f, 0.05f, 0.66f, 0.20f, 0.20f, D);
    // Four ribs over the forearm's full height, 0.205 deep against its 0.20. They carry no trim
    // flag, so they show as dark bands of the skin.
    for (const float x : {0.30f, 0.38f, 0.46f, 0.54f}) mp5.Box(x, 0.05f, x + 0.03f, 0.20f, 0.205f, K);
    // Three solids stand for the receiver with barrel, the stock and the magazine. The centre at x
    // = -0.10 lies over the first one alone, with its floor at 0.04, so with the bore at 0.15 the
    // arm must stay within 0.11. A larger spin or a smaller shot force lengthens the arm and can
    // break that.
    v.push_back(
        mp5.Barrel(0.62f, 0.80f, 0.14f, 0.035f, K)
            .Disc(0.70f, 0.33f, 0.05f, 0.06f, K)
            .Box(0.68f, 0.25f, 0.72f, 0.30f, 0.05f, K)
            .Disc(-0.30f, 0.34f, 0.05f, 0.10f, K)
            .Out({{0.06f, 0.06f}, {0.20f, 0.06f}, {0.24f, -0.20f}, {0.32f, -0.50f}, {0.18f, -0.54f}, {0.10f, -0.24f}},
                 0.14f, K)
            .Box(0.02f, -0.02f, 0.22f, 0.07f, 0.20f, D)
            .Box(-0.30f, -0.04f, 0.0f, 0.07f, 0.20f, D)
            .Box(-0.22f, -0.18f, 0.02f, -0.14f, 0.13f, D)
            .Box(-0.02f, -0.18f, 0.02f, -0.04f, 0.13f, D)
            .Box(-0.12f, -0.13f, -0.08f, -0.03f, 0.05f, K)
            .RBox({-0.32f, -0.24f}, {0.16f, 0.40f}, -15, 0.22f, K)
            .Out(
                {{-0.40f, 0.28f}, {-0.40f, 0.08f}, {-0.56f, 0.02f}, {-0.92f, -0.08f}, {-0.94f, 0.20f}, {-0.60f, 0.26f}},
                0.18f, D)
            .Box(-0.98f, -0.09f, -0.92f, 0.21f, 0.20f, R, true)
            .Solid(-0.40f, 0.04f, 0.80f, 0.30f)
            .Solid(-0.98f, -0.08f, -0.40f, 0.28f)
            .Solid(0.04f, -0.54f, 0.30f, 0.06f)
            .Points(-0.15f, 0.60f, 0.15f)
            .Feel(1.9f, 1.0f, 0.25f, 90, -0.10f)
            .Done());

    // The assault rifle: wooden furniture, big banana magazine, gas tube, slanted brake.
    v.push_back(
        Def("aka")
            .Box(-0.34f, 0.06f, 0.32f, 0.30f, 0.22f, B)
            .Box(-0.34f, 0.28f, 0.26f, 0.33f, 0.18f, S)
            .Box(0.26f, 0.28f, 0.36f, 0.34f, 0.14f, D)
            .Box(0.32f, 0.08f, 0.72f, 0.23f, 0.20f, W, true)
            .Box(0.36f, 0.25f, 0.70f, 0.31f, 0.16f, W, true)
            .Box(0.72f, 0.22f, 0.78f, 0.31f, 0.10f, D)
            .Barrel(0.72f, 1.12f, 0.17f, 0.03f, K)
            .Box(0.98f, 0.17f, 1.02f, 0.33f, 0.05f, K)
            .RBox({1.15f, 0.17f}, {0.07f, 0.10f}, 15, 0.09f, D)
            .Out({{0.06f, 0.06f}, {0.26f, 0.06f}, {0.30f, -0.16f}, {0.42f, -0.46f}, {0.28f, -0.56f}, {0.14f, -0.26f}},
                 0.16f, D)
            .Box(-0.18f, -0.08f, 0.06f, -0.04f, 0.12f, D)
            .Box(0.02f, -0.08f, 0.06f, 0.06f, 0.12f, D)
            .Box(-0.08f, -0.04f, -0.04f, 0.06f, 0.05f, K)
            .RBox({-0.26f, -0.14f}, {0.14f, 0.34f}, -18, 0.20f, W, true)
            .Out({{-0.34f, 0.28f}, {-0.34f, 0.08f}, {-0.52f, 0.0f}, {-1.06f, -0.14f}, {-1.06f, 0.16f}, {-0.60f, 0.22f}},
                 0.20f, W, true)
            .Box(-1.10f, -0.15f, -1.05f, 0.17f, 0.20f, D)
            .Solid(-0.34f, 0.06f, 1.18f, 0.33f)
            .Solid(-1.10f, -0.14f, -0.34f, 0.24f)
            .Solid(0.06f, -0.52f, 0.38f, 0.06f)
            .Points(-0.10f, 0.60f, 0.17f)
            .Feel(2.0f, 1.0f, 0.5f, 300, 0.15f)
            .Done());

    // A big-bore pistol: tall slide with a slanted nose, exposed barrel with a rail, rubber grip.
    v.push_back(Def("desert")
                    .Out({{-0.66f, 0.06f},
                          {0.62f, 0.06f},
                          {0.62f, -0.06f},
                          {0.04f, -0.06f},
                          {-0.08f, -0.70f},
                          {-0.50f, -0.70f},
                          {-0.44f, -0.20f},
                          {-0.66f, -0.04f}},
                         0.24f, D)
                    .Out({{-0.70f, 0.04f}, {0.74f, 0.04f}, {0.78f, 0.20f}, {0.72f, 0.30f}, {-0.70f, 0.30f}}, 0.28f, B)
                    .Box(0.0f, 0.30f, 0.78f, 0.40f, 0.16f, S)
                    .Box(0.02f, 0.40f, 0.70f, 0.43f, 0.08f, D)
                    .Box(-0.62f, 0.08f, -0.595f, 0.27f, 0.285f, S)
                    .Box(-0.56f, 0.08f, -0.535f, 0.27f, 0.285f, S)
                    .Box(-0.50f, 0.08f, -0.475f, 0.27f, 0.285f, S)
                    .RBox({-0.74f, 0.25f}, {0.08f, 0.12f}, 15, 0.08f, K)
                    .Box(-0.04f, -0.24f, 0.36f, -0.20f, 0.16f, D)
                    .Box(0.32f, -0.28f, 0.37f, -0.06f, 0.16f, D)
                    .Box(0.10f, -0.18f, 0.15f, -0.06f, 0.05f, K)
                    .RBox({-0.27f, -0.40f}, {0.28f, 0.52f}, -9, 0.26f, R, true)
                    .Box(-0.52f, -0.75f, -0.07f, -0.69f, 0.25f, K)
                    .Solid(-0.72f, 0.04f, 0.78f, 0.43f)
                    .Solid(-0.52f, -0.72f, -0.04f, 0.06f)
                    .Points(-0.10f, 0.72f, 0.22f)
                    .Feel(1.7f, 1.0f, 0.7f, 560, -0.20f)
                    .Done());

    // A polymer SMG: angular box receiver, straight magazine, skeleton stock.
    Def ump("ump");
    // The receiver is a single outline with a slanted nose; the rail on its top is thinner, so the
    // receiver covers it wherever the two overlap.
    ump.Out({{-0.48f, 0.30f}, {0.42f, 0.30f}, {0.56f, 0.22f}, {0.56f, 0.02f}, {0.30f, -0.04f}, {-0.48f, -0.02f}}, 0.24f,
            B)
        .Box(-0.40f, 0.30f, 0.30f, 0.34f, 0.14f, D);
    // Seven slots along the rail, 0.10 apart: the first starts at -0.36 and the last ends at 0.27,
    // inside the rail's end at 0.30. Their tops at 0.345 stand 0.005 above it, which also avoids a
    // shared top face.
    for (int i = 0; i < 7; ++i) {
        const float x = -0.36f + 0.10f * static_cast<float>(i);
        ump.Box(x, 0.31f, x + 0.03f, 0.345f, 0.145f, K);
    }
    // The stock is drawn as two bars and an end plate with open space between, but its solid is
    // one filled box. Physics and Inertia therefore treat the gap as matter, while shadow and icon
    // show it empty.
    v.push_back(ump.Barrel(0.56f, 0.72f, 0.14f, 0.035f, K)
                    .Barrel(0.68f, 0.75f, 0.14f, 0.05f, D)
                    .RBox({0.24f, -0.30f}, {0.14f, 0.54f}, 8, 0.14f, K)
                    .RBox({-0.24f, -0.22f}, {0.16f, 0.40f}, -12, 0.22f, D)
                    .Box(-0.16f, -0.14f, 0.10f, -0.10f, 0.13f, D)
                    .Box(0.06f, -0.14f, 0.10f, -0.03f, 0.13f, D)
                    .Box(-0.04f, -0.10f, 0.0f, -0.02f, 0.05f, K)
                    .Box(0.30f, 0.20f, 0.40f, 0.26f, 0.26f, K)
                    .Box(-0.92f, 0.22f, -0.48f, 0.27f, 0.12f, K)
                    .Box(-0.92f, -0.02f, -0.48f, 0.03f, 0.12f, K)
                    .Box(-0.96f, -0.06f, -0.88f, 0.28f, 0.16f, K)
                    .Solid(-0.48f, -0.04f, 0.75f, 0.34f)
                    .Solid(-0.96f, -0.06f, -0.48f, 0.28f)
                    .Solid(0.12f, -0.56f, 0.36f, -0.04f)
                    .Points(-0.10f, 0.70f, 0.14f)
                    .Feel(1.8f, 1.0f, 0.42f, 150, -0.10f)
                    .Done());

    // A flintlock musket: a long stock that wears the skin (walnut by default), brass bands, cock and frizzen.
    v.push_back(
        Def("musket")
            .Out({{-1.20f, -0.20f},
                  {-1.20f, 0.16f},
                  {-0.80f, 0.10f},
                  {-0.40f, 0.14f},
                  {0.70f, 0.14f},
                  {0.74f, 0.06f},
                  {-0.30f, 0.04f},
                  {-0.50f, 0.0f},
                  {-0.80f, -0.06f}},
                 0.18f, B)
            .Barrel(-0.40f, 1.28f, 0.18f, 0.04f, K)
            .Barrel(0.0f, 1.16f, 0.085f, 0.014f, D)
            .Box(0.30f, 0.06f, 0.36f, 0.24f, 0.20f, BR, true)
            .Box(0.66f, 0.06f, 0.72f, 0.24f, 0.20f, BR, true)
            .Box(1.02f, 0.12f, 1.06f, 0.23f, 0.10f, BR, true)
            .Box(-0.50f, 0.04f, -0.22f, 0.14f, 0.20f, D)
            .Out({{-0.50f, 0.14f}, {-0.44f, 0.14f}, {-0.50f, 0.30f}, {-0.58f, 0.32f}, {-0.60f, 0.28f}, {-0.54f, 0.26f}},
                 0.06f, K)
            .Box(-0.30f, 0.14f, -0.26f, 0.26f, 0.06f, D)
            .Box(-0.60f, -0.10f, -0.34f, -0.07f, 0.10f, BR, true)
            .Box(-0.48f, -0.07f, -0.45f, 0.02f, 0.04f, K)
            .Box(-1.24f, -0.21f, -1.19f, 0.17f, 0.19f, BR, true)
            .Solid(-0.60f, 0.04f, 1.28f, 0.22f)
            .Solid(-1.24f, -0.20f, -0.60f, 0.16f)
            .Points(-0.30f, 1.24f, 0.18f)
            .Feel(2.1f, 0.9f, 0.5f, 360, -0.62f)
            .Done());

    // A race pistol: ported compensator, red-dot sight, extended magazine.
    v.push_back(Def("stricker")
                    .Out({{-0.60f, 0.08f},
                          {0.52f, 0.08f},
                          {0.52f, -0.04f},
                          {-0.10f, -0.04f},
                          {-0.16f, -0.62f},
                          {-0.54f, -0.62f},
                          {-0.48f, -0.18f},
                          {-0.62f, -0.02f}},
                         0.22f, D)
                    .Box(-0.64f, 0.06f, 0.50f, 0.31f, 0.24f, B)
                    .Box(0.06f, 0.19f, 0.20f, 0.27f, 0.245f, K)
                    .Box(0.24f, 0.19f, 0.38f, 0.27f, 0.245f, K)
                    .Box(0.50f, 0.05f, 0.80f, 0.31f, 0.26f, S)
                    .Box(0.56f, 0.21f, 0.60f, 0.31f, 0.265f, K)
                    .Box(0.64f, 0.21f, 0.68f, 0.31f, 0.265f, K)
                    .Box(0.72f, 0.21f, 0.76f, 0.31f, 0.265f, K)
                    .Box(-0.36f, 0.31f, -0.06f, 0.35f, 0.14f, K)
                    .Box(-0.34f, 0.35f, -0.08f, 0.52f, 0.16f, D)
                    .Box(-0.10f, 0.38f, -0.07f, 0.49f, 0.12f, RED, true)
                    .Box(-0.10f, -0.20f, 0.20f, -0.16f, 0.16f, D)
                    .Box(0.16f, -0.20f, 0.20f, -0.04f, 0.16f, D)
                    .Box(0.0f, -0.15f, 0.04f, -0.04f, 0.05f, BR, true)
                    .RBox({-0.33f, -0.36f}, {0.22f, 0.40f}, -8, 0.235f, R, true)
                    .RBox({-0.40f, -0.72f}, {0.30f, 0.26f}, -8, 0.22f, K)
                    .RBox({-0.42f, -0.87f}, {0.34f, 0.05f}, -8, 0.24f, ORANGE, true)
                    .Solid(-0.64f, 0.06f, 0.80f, 0.36f)
                    .Solid(-0.58f, -0.88f, -0.10f, 0.06f)
                    .Points(-0.10f, 0.76f, 0.19f)
                    .Feel(1.9f, 1.0f, 0.7f, 580, -0.15f)
                    .Done());

    // A ray gun: sleek shell, glowing coils and cell, emitter with an orange tip.
    Def blaster("blaster");
    // The shell is 0.30 deep, the thickest plain part here, so the glowing parts added below need
    // more depth to show.
    blaster
        .Out({{-0.62f, 0.30f},
              {0.20f, 0.36f},
              {0.52f, 0.28f},
              {0.60f, 0.12f},
              {0.40f, 0.02f},
              {-0.20f, 0.0f},
              {-0.58f, 0.06f},
              {-0.70f, 0.18f}},
             0.30f, B)
        .Out({{-0.46f, 0.32f}, {-0.10f, 0.35f}, {-0.30f, 0.46f}, {-0.52f, 0.44f}}, 0.08f, S)
        .Barrel(0.60f, 0.78f, 0.16f, 0.07f, D)
        .Barrel(0.78f, 0.84f, 0.16f, 0.085f, ORANGE, true);
    // Three coils 0.32 deep, which leaves 0.01 showing on each side of the shell. As trims they
    // use the skin's trim tint instead of its pattern.
    for (const float x : {0.10f, 0.24f, 0.38f}) blaster.Box(x, 0.04f, x + 0.05f, 0.31f, 0.32f, CYAN, true);
    // The cell sits at the same depth as the coils. They do not overlap, so the tie has no visible
    // effect.
    v.push_back(
        blaster.Box(-0.50f, 0.12f, -0.20f, 0.22f, 0.32f, CYAN, true)
            .Out({{-0.36f, 0.02f}, {-0.16f, 0.01f}, {-0.22f, -0.50f}, {-0.42f, -0.52f}, {-0.44f, -0.10f}}, 0.24f, D)
            .Box(-0.44f, -0.56f, -0.20f, -0.50f, 0.22f, ORANGE, true)
            .Box(-0.16f, -0.18f, 0.10f, -0.14f, 0.14f, D)
            .Box(0.06f, -0.18f, 0.10f, 0.02f, 0.14f, D)
            .Box(-0.06f, -0.13f, -0.02f, 0.0f, 0.05f, ORANGE, true)
            .Solid(-0.70f, 0.0f, 0.84f, 0.36f)
            .Solid(-0.44f, -0.54f, -0.16f, 0.02f)
            .Points(-0.10f, 0.80f, 0.16f)
            .Feel(1.4f, 1.0f, 0.9f, 500, -0.10f)
            .Done());

    // The early black rifle: carry handle, triangular front sight, ribbed round handguard.
    Def m16("m16");
    // The handle is a bar on two posts. The space between them, from x -0.24 to 0.12 and y 0.28 to
    // 0.38, is left undrawn and stays clear in the shadow. No solid covers the handle, so it
    // shapes the picture and the trigger box but not the inertia.
    m16.Box(-0.36f, 0.10f, 0.30f, 0.28f, 0.20f, B)
        .Box(-0.30f, 0.38f, 0.16f, 0.43f, 0.10f, D)
        .Box(-0.30f, 0.28f, -0.24f, 0.40f, 0.10f, D)
        .Box(0.12f, 0.28f, 0.18f, 0.40f, 0.10f, D)
        .Box(-0.30f, 0.43f, -0.22f, 0.47f, 0.08f, K)
        .Box(-0.30f, -0.02f, 0.20f, 0.12f, 0.20f, D)
        .Box(0.0f, -0.08f, 0.20f, 0.02f, 0.20f, D)
        .Box(0.30f, 0.08f, 0.76f, 0.26f, 0.20f, K);
    // Five ribs in D over a guard in K, so here the ribs are lighter than what they lie on. They
    // stop 0.01 short of the guard's top and bottom.
    for (const float x : {0.36f, 0.44f, 0.52f, 0.60f, 0.68f}) m16.Box(x, 0.09f, x + 0.025f, 0.25f, 0.205f, D);
    // The centre at x = 0.10 lies over both the receiver's solid and the magazine's, which meet at
    // y = -0.02. The arm can therefore carry it below the receiver and still leave it inside a
    // solid, down to -0.44.
    v.push_back(
        m16.Box(0.28f, 0.06f, 0.33f, 0.28f, 0.22f, D)
            .Out({{0.84f, 0.20f}, {0.92f, 0.20f}, {0.90f, 0.42f}, {0.87f, 0.42f}}, 0.06f, K)
            .Barrel(0.76f, 1.12f, 0.17f, 0.03f, K)
            .Barrel(1.08f, 1.20f, 0.17f, 0.045f, D)
            .Out({{0.02f, -0.04f}, {0.18f, -0.04f}, {0.22f, -0.30f}, {0.26f, -0.44f}, {0.10f, -0.46f}, {0.06f, -0.30f}},
                 0.13f, D)
            .RBox({-0.22f, -0.16f}, {0.13f, 0.32f}, -20, 0.20f, K)
            .Box(-0.14f, -0.10f, 0.02f, -0.06f, 0.12f, D)
            .Box(-0.06f, -0.06f, -0.03f, 0.0f, 0.05f, K)
            .Out({{-0.36f, 0.28f}, {-0.36f, 0.04f}, {-1.04f, -0.10f}, {-1.04f, 0.24f}}, 0.20f, K)
            .Box(-1.08f, -0.11f, -1.03f, 0.25f, 0.20f, D)
            .Solid(-0.36f, -0.02f, 1.20f, 0.30f)
            .Solid(-1.08f, -0.10f, -0.36f, 0.28f)
            .Solid(0.0f, -0.44f, 0.26f, -0.02f)
            .Points(-0.10f, 0.60f, 0.17f)
            .Feel(2.1f, 1.0f, 0.5f, 300, 0.10f)
            .Done());

    // A rotary cannon: a cluster of barrels with clamps, motor housing, top handle, ammo box and belt.
    Def mini("minigun");
    // The kind is "minigun", not the variable's name, and records must spell it that way because
    // Find compares exactly. The barrels lie in one plane; the clamps, 0.26 deep, cross over them.
    mini.Barrel(0.0f, 1.02f, 0.30f, 0.045f, S)
        .Barrel(0.0f, 1.02f, 0.10f, 0.045f, S)
        .Barrel(0.0f, 1.02f, 0.20f, 0.05f, D)
        .Box(0.30f, 0.03f, 0.36f, 0.37f, 0.26f, D)
        .Box(0.90f, 0.03f, 0.96f, 0.37f, 0.26f, D)
        .Box(-0.10f, 0.02f, 0.06f, 0.38f, 0.30f, D)
        .Box(-0.66f, -0.02f, -0.10f, 0.42f, 0.32f, B);
    // Four slots on the motor housing, 0.325 deep against its 0.32.
    for (const float x : {-0.56f, -0.46f, -0.36f, -0.26f}) mini.Box(x, 0.26f, x + 0.05f, 0.36f, 0.325f, K);
    mini.Box(-0.72f, 0.04f, -0.66f, 0.36f, 0.26f, D)
        .Box(-0.50f, 0.50f, -0.10f, 0.55f, 0.10f, K)
        .Box(-0.50f, 0.42f, -0.46f, 0.52f, 0.10f, K)
        .Box(-0.16f, 0.42f, -0.12f, 0.52f, 0.10f, K)
        .RBox({-0.77f, -0.10f}, {0.10f, 0.30f}, -10, 0.14f, R, true)
        .Box(-0.72f, -0.04f, -0.68f, 0.04f, 0.05f, ORANGE, true)
        .Box(-0.52f, -0.44f, -0.14f, -0.06f, 0.28f, D)
        .Box(-0.50f, -0.30f, -0.16f, -0.26f, 0.285f, BR, true);
    // Three belt links climb from the ammo box to the housing at y = -0.12, -0.07 and -0.02. Each
    // is 0.03 thick and tilted by 30 degrees, and the step of 0.05 keeps them apart.
    for (int i = 0; i < 3; ++i) {
        const float y = -0.12f + 0.05f * static_cast<float>(i);
        mini.RBox({-0.08f, y}, {0.09f, 0.03f}, 30, 0.08f, BR, true);
    }
    // The two solids meet at y = -0.02, and x = -0.20 lies over both, so the centre of mass stays
    // inside a solid on either side of that line. The shot points are exactly 1 apart, which makes
    // the start push (0, 1).
    v.push_back(mini.Solid(-0.72f, -0.02f, 1.02f, 0.42f)
                    .Solid(-0.52f, -0.44f, -0.14f, -0.02f)
                    .Points(0.0f, 1.0f, 0.20f)
                    .Feel(1.6f, 1.0f, 0.125f, 45, -0.20f)
                    .Done());

    // The drum-fed SMG: finned barrel, compensator, wooden fore grip and stock.
    Def tommy("tommy");
    // The barrel reaches from y 0.15 to 0.25 and is 0.10 deep; the fins below are measured against
    // it.
    tommy.Box(-0.40f, 0.06f, 0.24f, 0.30f, 0.22f, B)
        .Box(-0.38f, 0.30f, 0.20f, 0.34f, 0.16f, S)
        .Box(0.0f, 0.32f, 0.06f, 0.38f, 0.10f, K)
        .Barrel(0.24f, 0.84f, 0.20f, 0.05f, D);
    // Eight fins from x = 0.28 to 0.58. They reach 0.02 past the barrel above and below and are
    // 0.13 deep, so they stand out all round. Working x out from the index avoids the rounding
    // that repeated adding would pile up.
    for (int i = 0; i < 8; ++i) {
        const float x = 0.28f + 0.04f * static_cast<float>(i);
        tommy.Box(x, 0.13f, x + 0.02f, 0.27f, 0.13f, K);
    }
    // The drum is two discs on one centre, the hub deeper by 0.02 so that it lies on top. One
    // solid, from x = -0.12 to 0.64, covers the drum and the fore grip together, including the
    // space between them.
    v.push_back(
        tommy.Box(0.84f, 0.14f, 0.98f, 0.26f, 0.12f, K)
            .Box(0.90f, 0.26f, 0.93f, 0.31f, 0.04f, K)
            .Out({{0.48f, 0.14f}, {0.64f, 0.14f}, {0.62f, -0.04f}, {0.64f, -0.30f}, {0.50f, -0.34f}, {0.46f, -0.10f}},
                 0.18f, W, true)
            .Disc(0.12f, -0.22f, 0.24f, 0.18f, D)
            .Disc(0.12f, -0.22f, 0.08f, 0.20f, K)
            .Box(-0.04f, 0.0f, 0.16f, 0.07f, 0.20f, D)
            .RBox({-0.30f, -0.18f}, {0.14f, 0.36f}, -14, 0.20f, W, true)
            .Box(-0.22f, -0.08f, -0.10f, -0.05f, 0.12f, D)
            .Box(-0.18f, -0.05f, -0.15f, 0.06f, 0.05f, K)
            .Out({{-0.40f, 0.28f}, {-0.40f, 0.06f}, {-0.56f, 0.0f}, {-1.02f, -0.14f}, {-1.02f, 0.20f}, {-0.62f, 0.26f}},
                 0.20f, W, true)
            .Box(-1.06f, -0.15f, -1.01f, 0.21f, 0.20f, K)
            .Solid(-0.40f, 0.06f, 0.98f, 0.34f)
            .Solid(-1.06f, -0.14f, -0.40f, 0.28f)
            .Solid(-0.12f, -0.46f, 0.64f, 0.06f)
            .Points(-0.15f, 0.60f, 0.20f)
            .Feel(1.7f, 1.0f, 0.5f, 300, -0.10f)
            .Done());

    // A rocket launcher: tube with a flared end, wooden heat shield, a pointed warhead, two grips.
    v.push_back(Def("rpg")
                    .Barrel(-1.00f, 0.58f, 0.18f, 0.085f, B)
                    .Out({{-1.00f, 0.09f}, {-1.00f, 0.27f}, {-1.18f, 0.32f}, {-1.18f, 0.04f}}, 0.22f, S)
                    .Barrel(-0.40f, 0.06f, 0.18f, 0.12f, W, true)
                    .Barrel(0.52f, 0.60f, 0.18f, 0.10f, D)
                    .Out({{0.60f, 0.13f},
                          {0.70f, 0.06f},
                          {0.92f, 0.0f},
                          {1.10f, 0.10f},
                          {1.22f, 0.18f},
                          {1.10f, 0.26f},
                          {0.92f, 0.36f},
                          {0.70f, 0.30f},
                          {0.60f, 0.23f}},
                         0.34f, S)
                    .Box(0.86f, 0.01f, 0.90f, 0.35f, 0.345f, K)
                    .Box(1.20f, 0.16f, 1.26f, 0.20f, 0.05f, D)
                    .Box(-0.10f, 0.28f, 0.06f, 0.40f, 0.10f, K)
                    .Box(-0.06f, 0.26f, 0.02f, 0.28f, 0.08f, D)
                    .Box(0.04f, 0.30f, 0.07f, 0.38f, 0.11f, LENS, true)
                    .RBox({0.20f, -0.06f}, {0.12f, 0.30f}, -12, 0.16f, R, true)
                    .RBox({-0.52f, -0.04f}, {0.10f, 0.24f}, -12, 0.14f, R, true)
                    .Solid(-1.18f, 0.04f, 1.24f, 0.34f)
                    .Solid(0.10f, -0.22f, 0.30f, 0.10f)
                    .Points(-0.20f, 0.56f, 0.18f)
                    .Feel(2.4f, 1.1f, 0.6f, 380, 0.16f)
                    .Done());
    return v;
}

struct Sub {
    std::uint8_t part;  // 255 = empty
};

// Tells whether a model point lies in the part's side view. A disc includes its rim. Other shapes
// count how often a ray toward +x crosses the outline: an odd count means inside. This works for
// concave outlines and for either direction of the points.
bool Inside(const GunPart& p, Vector2 q) {
    if (p.shape == GunPart::Shape::Disc) {
        const Vector2 d = q - p.center;
        return d.x * d.x + d.y * d.y <= p.size.x * p.size.x;
    }
    bool in = false;
    const auto& o = p.outline;
    // j trails i by one and starts at the last point, so the closing edge from last to first is
    // tested too.
    for (std::size_t i = 0, j = o.size() - 1; i < o.size(); j = i++) {
        const Vector2 a = o[i], b = o[j];
        // An edge counts only if its ends lie on different sides of q.y, so a corner shared by two
        // edges is not counted twice. Level edges fail this first test, which also keeps the
        // division away from zero. For a square from 0 to 2, the point (1, 1) crosses only the
        // right side and is inside; (-1, 1) crosses two and is outside.
        if ((a.y > q.y) != (b.y > q.y) && q.x < (b.x - a.x) * (q.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

// The smallest upright box round the part, used to limit the samples PaintSide has to test. A part
// that is not a disc needs at least one outline point, since the first one seeds both corners.
void Bounds(const GunPart& p, Vector2& lo, Vector2& hi) {
    if (p.shape == GunPart::Shape::Disc) {
        lo = p.center - p.size.x, hi = p.center + p.size.x;
        return;
    }
    lo = hi = p.outline[0];
    for (const Vector2 q : p.outline) lo = glm::min(lo, q), hi = glm::max(hi, q);
}

}  // namespace

const std::vector<GunModel>& GunModels::All() {
    // Built on the first call and not changed after, so references and pointers to its models stay
    // good for the rest of the run. GunArt's delayed painters depend on that.
    static const std::vector<GunModel> models = MakeModels();
    return models;
}

// An exact, case-sensitive match; null when there is none. ModelOf then falls back to the first
// model, and GunCheck reports the name.
const GunModel* GunModels::Find(std::string_view kind) {
    for (const GunModel& m : All()) {
        if (m.kind == kind) return &m;
    }
    return nullptr;
}

// Moment of inertia about the z axis through the solids' common centroid, with the mass spread
// evenly over their area. For the first pistol the areas add up to 0.6504 and the centroid is near
// (-0.158, -0.024); with mass 1.2 the result is about 0.236. The centroid is worked out only for
// this and is not the centre of mass the gun uses.
float GunModels::Inertia(const GunModel& model) {
    float area = 0, inertia = 0;
    Vector2 c(0.0f);
    for (const GunBox& b : model.solids) {
        const float a = b.size.x * b.size.y;
        area += a;
        c += a * b.center;
        // A rectangle's own (w² + h²) / 12 plus the squared distance of its centre from the model
        // origin, weighted by area. Taking one common origin first lets the boxes be summed in a
        // single pass.
        inertia += a * ((b.size.x * b.size.x + b.size.y * b.size.y) / 12.0f + glm::dot(b.center, b.center));
    }
    // Without solids there is nothing to divide by; this is the inertia of a square with sides of
    // 1.
    if (area <= 0) return model.mass / 6.0f;
    c /= area;
    // Moves the sum from the origin to the centroid by the parallel axis rule, then turns area
    // into mass.
    return (inertia - area * glm::dot(c, c)) * model.mass / area;
}

// Puts the centre of mass just far enough below the bore that one shot turns the gun by
// model.spin. With a force of 22, the first pistol's 460 degrees per second are 8.03 rad/s, so the
// arm is 8.03 x 0.236 / 22 = 0.086 and y is 0.20 - 0.086 = 0.114.
kx::Vector3 GunModels::CenterOfMass(const GunModel& model, float shootForce) {
    // One shot: angular impulse arm x F = I x omega.
    const float omega = model.spin * kDegToRad;
    // A doubled force halves the arm, so the spin per shot stays as the model asks. A force of
    // zero or less leaves the centre on the bore, which GunCheck reports.
    const float arm = shootForce > 0 ? omega * Inertia(model) / shootForce : 0.0f;
    return {model.comX, model.gunPoint2.y - arm, 0.0f};
}

// Builds the solid gun from the same parts that PaintSide paints, each centred on z = 0, then lays
// the skin over it. UVs come last because they need the finished vertex list.
std::shared_ptr<kx::Mesh> GunModels::BuildMesh(const GunModel& model) {
    kx::MeshBuilder b;
    std::vector<std::pair<std::size_t, bool>> ranges;  // first vertex of each part, trim
    for (const GunPart& p : model.parts) {
        // Noted before the part is added, so the count so far is the index of its first vertex.
        ranges.emplace_back(b.mesh().positions.size(), p.trim);
        switch (p.shape) {
            case GunPart::Shape::Outline:
                b.AddExtrudedOutline(p.outline, p.depth, kx::Matrix4(1), p.color);
                break;
            case GunPart::Shape::Box:
                // Uses size and angle rather than the turned outline, which would apply the turn
                // twice.
                b.AddBox({p.size.x, p.size.y, p.depth}, kx::MeshBuilder::TRS({p.center, 0}, {0, 0, p.angle}), p.color);
                break;
            case GunPart::Shape::Barrel:
                // size.y is the radius and size.x the length; the turn by -90 about z lays the
                // cylinder along the gun.
                b.AddCylinder(p.size.y, p.size.x, 16, kx::MeshBuilder::TRS({p.center, 0}, {0, 0, -90}), p.color);
                break;
            case GunPart::Shape::Disc:
                // Turned about x, so the flat faces look along z, toward the side view, and the
                // depth becomes the cylinder's length.
                b.AddCylinder(p.size.x, p.depth, 28, kx::MeshBuilder::TRS({p.center, 0}, {90, 0, 0}), p.color);
                break;
        }
    }
    std::shared_ptr<kx::Mesh> mesh = b.Build(std::string(model.kind));
    // Planar UVs over the side view for the skin's pattern; trims sample the skin's trim tint.
    const Vector2 span = glm::max(model.hi - model.lo, Vector2(1e-3f));
    // An end mark: with it the last part's range closes like the others, and the loop can read
    // ranges[r + 1] without a special case.
    ranges.emplace_back(mesh->positions.size(), false);
    for (std::size_t r = 0; r + 1 < ranges.size(); ++r) {
        for (std::size_t i = ranges[r].first; i < ranges[r + 1].first; ++i) {
            if (ranges[r].second) {
                // The whole trim takes one point of the texture, so no pattern runs across it and
                // its vertex colour shows evenly.
                mesh->uvs[i] = GunSkins::kTrimUV;
            } else {
                // x and y are taken as shares of the gun's bounds and z is ignored. The pattern
                // thus runs unbroken from part to part and matches on both sides. In the first
                // pistol the middle of the bounds, (0.015, -0.155), gives (0.5, 0.5). The clamp
                // catches rounding at the edges.
                const Vector2 t = glm::clamp((Vector2(mesh->positions[i]) - model.lo) / span, 0.0f, 1.0f);
                // Body u ends at kBodyU instead of 1, because the texture keeps separate columns
                // for trims.
                mesh->uvs[i] = {t.x * GunSkins::kBodyU, t.y};
            }
        }
    }
    // The UVs were written after Build, so the mesh has to be told that its data changed.
    mesh->MarkChanged();
    return mesh;
}

// Paints the side view without a skin: origin is the model point at the picture's lower left
// corner, and row 0 is the bottom row. It first decides which part is visible at each of 2 x 2
// samples per pixel, then turns these ids into colours, coverage, part lines and the outer ring.
// Skins are applied by the callers, which lets one Paint serve several icons.
GunModels::Paint GunModels::PaintSide(const GunModel& model, int width, int height, Vector2 origin,
                                      float unitsPerPixel) {
    Paint out;
    out.width = width, out.height = height, out.origin = origin, out.unitsPerPixel = unitsPerPixel;
    const int sw = width * 2, sh = height * 2;
    // One byte per sample holds the index of the visible part, and 255 means empty. A model can
    // therefore have at most 255 parts, numbered 0 to 254.
    std::vector<std::uint8_t> ids(static_cast<std::size_t>(sw) * sh, 255);
    // Far parts first: a part's front face is at -depth/2, nearer the camera the thicker it is.
    std::vector<std::size_t> order(model.parts.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // The sort has to be stable: parts of equal depth keep their list order, so the one listed
    // later is painted over the earlier one. Painting does not reorder the model itself, because
    // ids refer to its list.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return model.parts[a].depth < model.parts[b].depth; });
    const float sub = unitsPerPixel * 0.5f;
    for (const std::size_t k : order) {
        const GunPart& p = model.parts[k];
        Vector2 lo, hi;
        Bounds(p, lo, hi);
        // Only samples near the part are tested, rounded outward and cut to the picture. In the
        // shadow a sample is about 0.0105 units wide, so a left edge at -0.66 gives (1.35 - 0.66)
        // / 0.0105, about 65.4, and x0 = 65. A part wholly outside leaves an empty range.
        const int x0 = std::max(0, static_cast<int>(std::floor((lo.x - origin.x) / sub)));
        const int x1 = std::min(sw - 1, static_cast<int>(std::ceil((hi.x - origin.x) / sub)));
        const int y0 = std::max(0, static_cast<int>(std::floor((lo.y - origin.y) / sub)));
        const int y1 = std::min(sh - 1, static_cast<int>(std::ceil((hi.y - origin.y) / sub)));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const Vector2 q = origin + Vector2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) * sub;
                // Nearer parts come later and overwrite the id, so the last writer is the visible
                // one.
                if (Inside(p, q)) ids[static_cast<std::size_t>(y) * sw + x] = static_cast<std::uint8_t>(k);
            }
        }
    }
    const std::size_t n = static_cast<std::size_t>(width) * height;
    out.body.assign(n, Color(0, 0, 0, 0));
    out.trim.assign(n, Color(0, 0, 0, 0));
    out.coverage.assign(n, 0.0f);
    out.edge.assign(n, 0);
    const auto id = [&](int x, int y) {
        // Samples past the picture count as empty, so the last column and the top row can ask for
        // neighbours without reading outside ids.
        if (x < 0 || y < 0 || x >= sw || y >= sh) return std::uint8_t{255};
        return ids[static_cast<std::size_t>(y) * sw + x];
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * width + x;
            int covered = 0;
            for (int s = 0; s < 4; ++s) {
                // s runs through the pixel's four samples: bit 0 picks the column and bit 1 the
                // row.
                const std::uint8_t k = id(2 * x + (s & 1), 2 * y + (s >> 1));
                if (k == 255) continue;
                ++covered;
                // Each sample adds a quarter of its part's colour, to the trim or the body sum.
                // The sums are thus already weighted by coverage: three body samples and one trim
                // sample give alphas of 0.75 and 0.25. Keeping them apart lets a skin tint the two
                // differently.
                const GunPart& p = model.parts[k];
                (p.trim ? out.trim[i] : out.body[i]) += p.color * 0.25f;
            }
            out.coverage[i] = static_cast<float>(covered) / 4.0f;
            // A line where the part changes toward the right or the top (one pixel wide).
            const std::uint8_t here = id(2 * x, 2 * y);
            // Only the pixel's first sample is compared, and only between two parts; the border to
            // empty space belongs to the ring. With part 3 in pixel 10 and part 5 in pixel 11,
            // pixel 10 is marked and 11 is not, because nobody looks left or down.
            if (here != 255) {
                const std::uint8_t right = id(2 * x + 2, 2 * y), up = id(2 * x, 2 * y + 2);
                out.edge[i] = (right != 255 && right != here) || (up != 255 && up != here);
            }
        }
    }
    // The ring: a separable max over a 5 x 5 window (rows, then columns).
    std::vector<float> rows(n, 0.0f);
    // outline ends up as the shape grown by two pixels on every side, the shape itself included. A
    // lone covered pixel becomes a 5 x 5 block. Two passes of five reads replace 25 reads per
    // pixel with the same result.
    out.outline.assign(n, 0.0f);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float m = 0;
            // The window is cut at the picture's sides, so a shape closer than two pixels to the
            // border loses part of its ring. Callers keep it whole with their padding.
            for (int d = std::max(0, x - 2); d <= std::min(width - 1, x + 2); ++d)
                m = std::max(m, out.coverage[static_cast<std::size_t>(y) * width + d]);
            rows[static_cast<std::size_t>(y) * width + x] = m;
        }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float m = 0;
            // This pass reads rows, not coverage; otherwise the growth would go up and down but
            // miss the diagonals.
            for (int d = std::max(0, y - 2); d <= std::min(height - 1, y + 2); ++d)
                m = std::max(m, rows[static_cast<std::size_t>(d) * width + x]);
            out.outline[static_cast<std::size_t>(y) * width + x] = m;
        }
    return out;
}

// Centres the gun in the picture with at least pad pixels free on each side. pad must be less than
// half of both width and height, or the divisors below reach zero or turn negative.
GunModels::Paint GunModels::PaintFitted(const GunModel& model, int width, int height, int pad) {
    const Vector2 span = model.hi - model.lo;
    // The larger of the two scales is used for both axes, so the gun is not stretched. The first
    // pistol in 64 x 64 with pad 4 has 56 pixels to fill: 1.35 / 56 = 0.0241 beats 1.07 / 56 =
    // 0.0191, so it is 56 pixels wide and about 44 tall.
    const float upp =
        std::max(span.x / static_cast<float>(width - 2 * pad), span.y / static_cast<float>(height - 2 * pad));
    const Vector2 centre = (model.lo + model.hi) * 0.5f;
    // Half the picture, in model units, back from the gun's middle. In the same example that is 32
    // x 0.0241 = 0.771, so the origin is about (-0.756, -0.926) and the gun's left edge at -0.66
    // lands on pixel 4, right after the padding.
    const Vector2 origin = centre - Vector2(static_cast<float>(width), static_cast<float>(height)) * 0.5f * upp;
    return PaintSide(model, width, height, origin, upp);
}

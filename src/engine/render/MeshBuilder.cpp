/*
 * MeshBuilder appends shapes to one mesh_, each placed by its own matrix, and returns itself so
 * that calls can be chained. Vertices go through AddVertex, which keeps the attribute arrays the
 * same length, and generated triangles go through AddTriangleFacing, which picks the winding from
 * an outward direction. Extruded outlines are first split into triangles by Triangulate. Build
 * copies the result and computes its bounds, so the builder can go on adding afterwards.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace kx {
namespace {

constexpr float kPi = 3.14159265358979f;

// The inverse transpose keeps normals perpendicular under uneven scaling. With scale (2,1,1) the
// normal (1,1,0) becomes (0.5,1,0), still at right angles to the tangent (1,-1,0), which becomes
// (2,-1,0). The matrix must be invertible, so no axis may be scaled to zero.
glm::mat3 NormalMatrix(const Matrix4& m) { return glm::transpose(glm::inverse(glm::mat3(m))); }

// Shoelace sum, positive for a counter-clockwise outline. The unit square (0,0), (1,0), (1,1),
// (0,1) sums to 2 and gives 1. The index j trails i and starts at the last point, which covers the
// closing edge.
float SignedArea(std::span<const Vector2> p) {
    float a = 0;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) a += p[j].x * p[i].y - p[i].x * p[j].y;
    return a * 0.5f;
}

// Twice the signed area of the triangle: positive when c lies to the left of the line from a to b,
// zero when the three are in line.
float Cross(Vector2 a, Vector2 b, Vector2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

// The triangle must be counter-clockwise. Points on an edge count as inside.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Whether two edges that share no end cross each other.
bool Crosses(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
    // Each edge must have its ends strictly on opposite sides of the other. Edges that merely
    // touch or lie along each other give a zero and are not counted as crossing.
    const float d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 && d4 != 0;
}

bool SelfIntersects(std::span<const Vector2> p) {
    const size_t n = p.size();
    // Compares each pair of edges once, starting two further on because the next edge shares an
    // end with this one. The cost grows with the square of the point count.
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;  // neighbours through the closing edge
            if (Crosses(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return true;
        }
    return false;
}

}  // namespace

Matrix4 MeshBuilder::TRS(Vector3 position, Vector3 eulerDegrees, Vector3 scale) {
    // The factors apply from right to left: scale, rotate, then move. Without rotation, the point
    // (1,0,0) with scale 2 and position (5,0,0) lands at (7,0,0); moving first would give
    // (12,0,0).
    return glm::translate(Matrix4(1), position) * glm::mat4_cast(EulerToQuaternion(eulerDegrees)) *
           glm::scale(Matrix4(1), scale);
}

// All four arrays grow together, so the returned index is valid in each of them. The caller passes
// the normal matrix so that the inverse is computed once per shape rather than once per vertex.
std::uint32_t MeshBuilder::AddVertex(const Matrix4& place, const glm::mat3& normalMatrix, Vector3 p, Vector3 n,
                                     Vector2 uv, Color c) {
    mesh_.positions.push_back(Vector3(place * Vector4(p, 1)));
    const Vector3 tn = normalMatrix * n;
    const float len = glm::length(tn);
    mesh_.normals.push_back(len > 1e-12f ? tn / len : Vector3(0, 0, -1));
    mesh_.uvs.push_back(uv);
    mesh_.colors.push_back(c);
    return static_cast<std::uint32_t>(mesh_.positions.size() - 1);
}

// The vertices must already be in mesh_, since the test uses their placed positions. That also
// makes mirrored placements come out right without special handling. Only the sign of the dot
// product matters, so outward can be rough and of any length.
void MeshBuilder::AddTriangleFacing(std::uint32_t a, std::uint32_t b, std::uint32_t c, Vector3 outward) {
    const Vector3 pa = mesh_.positions[a], pb = mesh_.positions[b], pc = mesh_.positions[c];
    // Counter-clockwise from outside in the left-handed world: (c-a) x (b-a) points outward.
    if (glm::dot(glm::cross(pc - pa, pb - pa), outward) < 0) std::swap(b, c);
    mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
}

// The corners must run around the face in either direction, because the two triangles share the
// diagonal from corner 0 to corner 2. Each face gets four vertices of its own, which keeps its
// edges hard.
void MeshBuilder::AddFace(const Matrix4& place, const Vector3 corners[4], Vector3 normal, Color color) {
    const glm::mat3 nm = NormalMatrix(place);
    const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    std::uint32_t v[4];
    for (int i = 0; i < 4; ++i) v[i] = AddVertex(place, nm, corners[i], normal, uv[i], color);
    // The normal is read back after placement, because AddTriangleFacing compares it with placed
    // positions.
    const Vector3 out = mesh_.normals[v[0]];
    AddTriangleFacing(v[0], v[1], v[2], out);
    AddTriangleFacing(v[0], v[2], v[3], out);
}

MeshBuilder& MeshBuilder::AddBox(Vector3 size, const Matrix4& place, Color color) {
    const Vector3 h = size * 0.5f;
    // Each face: normal, then corners going around it.
    const Vector3 faces[6][5] = {
        {{0, 0, -1}, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z}},
        {{0, 0, 1}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}},
        {{-1, 0, 0}, {-h.x, -h.y, h.z}, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {-h.x, h.y, h.z}},
        {{1, 0, 0}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}},
        {{0, 1, 0}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}},
        {{0, -1, 0}, {-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, -h.y, -h.z}, {-h.x, -h.y, -h.z}},
    };
    // Element 0 is the normal and the next four are the corners. Six faces give 24 vertices and 12
    // triangles.
    for (const auto& f : faces) AddFace(place, &f[1], f[0], color);
    return *this;
}

MeshBuilder& MeshBuilder::AddCylinder(float radius, float height, int segments, const Matrix4& place, Color color) {
    // Fewer than three segments would enclose no volume.
    segments = std::clamp(segments, 3, 256);
    const glm::mat3 nm = NormalMatrix(place);
    const float hy = height * 0.5f;
    // Side: a seam column is duplicated so the UVs wrap.
    const std::uint32_t base = static_cast<std::uint32_t>(mesh_.positions.size());
    // The loop runs to segments inclusive, so the last column repeats the first position with u =
    // 1. Each column adds its bottom vertex, then its top one, and the index arithmetic below
    // depends on that order.
    for (int i = 0; i <= segments; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
        const Vector3 n(std::cos(a), 0, std::sin(a));
        const float u = static_cast<float>(i) / static_cast<float>(segments);
        AddVertex(place, nm, {n.x * radius, -hy, n.z * radius}, n, {u, 0}, color);
        AddVertex(place, nm, {n.x * radius, hy, n.z * radius}, n, {u, 1}, color);
    }
    for (int i = 0; i < segments; ++i) {
        // a and b are the bottom and top of this column, c and d those of the next. With base 0
        // and i = 1 they are 2, 3, 4 and 5.
        const std::uint32_t a = base + 2 * static_cast<std::uint32_t>(i), b = a + 1, c = a + 2, d = a + 3;
        // The sum of both column normals points out through the middle of the panel, even with
        // only three segments.
        const Vector3 out = mesh_.normals[a] + mesh_.normals[c];
        AddTriangleFacing(a, c, d, out);
        AddTriangleFacing(a, d, b, out);
    }
    // Caps: a centre and a ring each.
    for (int side = 0; side < 2; ++side) {
        const float y = side == 0 ? -hy : hy;
        const Vector3 n(0, side == 0 ? -1.0f : 1.0f, 0);
        // The caps do not reuse the side's rim vertices, because their normals point along the
        // axis and sharing would round off the rim.
        const std::uint32_t centre = AddVertex(place, nm, {0, y, 0}, n, {0.5f, 0.5f}, color);
        for (int i = 0; i <= segments; ++i) {
            const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
            AddVertex(place, nm, {std::cos(a) * radius, y, std::sin(a) * radius}, n,
                      {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}, color);
        }
        const Vector3 out = mesh_.normals[centre];
        // The ring also repeats its first point, so the last triangle needs no wrap-around: with 3
        // segments it uses centre + 3 and centre + 4.
        for (int i = 0; i < segments; ++i)
            AddTriangleFacing(centre, centre + 1 + static_cast<std::uint32_t>(i),
                              centre + 2 + static_cast<std::uint32_t>(i), out);
    }
    return *this;
}

MeshBuilder& MeshBuilder::AddSphere(float radius, int rings, int segments, const Matrix4& place, Color color) {
    rings = std::clamp(rings, 2, 128);
    segments = std::clamp(segments, 3, 256);
    const glm::mat3 nm = NormalMatrix(place);
    const std::uint32_t base = static_cast<std::uint32_t>(mesh_.positions.size());
    // A row has one vertex more than there are segments, for the seam. Row r therefore starts at
    // base + r * columns.
    const auto columns = static_cast<std::uint32_t>(segments + 1);
    for (int r = 0; r <= rings; ++r) {
        const float v = static_cast<float>(r) / static_cast<float>(rings);
        const float phi = kPi * v;  // 0 at the bottom pole
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(segments);
            const float theta = 2 * kPi * u;
            // The unit direction serves as both normal and, times the radius, position. Row 0
            // gives (0,-1,0), and with two rings row 1 lies on the equator.
            const Vector3 n(std::sin(phi) * std::cos(theta), -std::cos(phi), std::sin(phi) * std::sin(theta));
            AddVertex(place, nm, n * radius, n, {u, v}, color);
        }
    }
    for (std::uint32_t r = 0; r < static_cast<std::uint32_t>(rings); ++r)
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            const std::uint32_t a = base + r * columns + s, b = a + 1, c = a + columns, d = c + 1;
            // Corner normals differ across a patch, so their sum is used as its outward direction.
            const Vector3 out = mesh_.normals[a] + mesh_.normals[b] + mesh_.normals[c] + mesh_.normals[d];
            // All vertices of a pole row coincide, so one triangle of each patch there would have
            // no area. Two rings and three segments therefore give 6 triangles, not 12.
            if (r != 0) AddTriangleFacing(a, b, d, out);  // no slivers at the poles
            if (r + 1 != static_cast<std::uint32_t>(rings)) AddTriangleFacing(a, d, c, out);
        }
    return *this;
}

MeshBuilder& MeshBuilder::AddQuad(Vector2 size, const Matrix4& place, Color color) {
    const Vector2 h = size * 0.5f;
    const Vector3 corners[4] = {{-h.x, -h.y, 0}, {h.x, -h.y, 0}, {h.x, h.y, 0}, {-h.x, h.y, 0}};
    // The quad lies in the local XY plane and has one side only, facing -z, which is towards the
    // viewer when unrotated.
    AddFace(place, corners, {0, 0, -1}, color);
    return *this;
}

// Cuts off one convex corner at a time until three are left. The result holds indices into the
// caller's outline, three per triangle and counter-clockwise, or is empty when the outline cannot
// be split. The square (0,0), (1,0), (1,1), (0,1) gives {3,0,1} and then {1,2,3}.
std::vector<std::uint32_t> MeshBuilder::Triangulate(std::span<const Vector2> outline) {
    std::vector<std::uint32_t> out;
    const size_t n = outline.size();
    // Rejected up front are outlines with too few points, no area, or edges that cross.
    if (n < 3 || std::abs(SignedArea(outline)) < 1e-12f || SelfIntersects(outline)) return out;
    std::vector<std::uint32_t> ring(n);
    for (size_t i = 0; i < n; ++i) ring[i] = static_cast<std::uint32_t>(i);
    // Only the index ring is reversed, so the returned indices still match the caller's order. The
    // corner tests below rely on a counter-clockwise ring.
    if (SignedArea(outline) < 0) std::reverse(ring.begin(), ring.end());
    size_t guard = 0;
    while (ring.size() > 3) {
        bool clipped = false;
        for (size_t i = 0; i < ring.size(); ++i) {
            // Adding ring.size() before subtracting keeps the unsigned index from wrapping below
            // zero when i is 0.
            const size_t ip = (i + ring.size() - 1) % ring.size(), in = (i + 1) % ring.size();
            const Vector2 a = outline[ring[ip]], b = outline[ring[i]], c = outline[ring[in]];
            const float turn = Cross(a, b, c);
            if (turn <= 1e-9f) continue;  // reflex or flat: not an ear
            bool inside = false;
            for (size_t k = 0; k < ring.size() && !inside; ++k) {
                if (k == ip || k == i || k == in) continue;
                const Vector2 p = outline[ring[k]];
                // A repeated point that sits on a corner of this triangle would count as inside
                // and block a valid cut.
                if (p == a || p == b || p == c) continue;
                inside = InTriangle(p, a, b, c);
            }
            if (inside) continue;
            out.insert(out.end(), {ring[ip], ring[i], ring[in]});
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            // The erase shifts the later positions, so the search starts again from the front.
            break;
        }
        // A full pass without a cut would repeat forever. Returning an empty list also discards
        // the triangles found so far, so callers never get a partial shape.
        if (!clipped || ++guard > n * n) return {};  // not a simple polygon
    }
    // The last three points can lie on one line, in which case they add no triangle.
    if (Cross(outline[ring[0]], outline[ring[1]], outline[ring[2]]) > 0)
        out.insert(out.end(), {ring[0], ring[1], ring[2]});
    return out;
}

MeshBuilder& MeshBuilder::AddExtrudedOutline(std::span<const Vector2> outline, float depth, const Matrix4& place,
                                             Color color, bool* ok) {
    // Triangulating before any vertex is added means a rejected outline leaves the builder
    // unchanged. The ok pointer may be null.
    const std::vector<std::uint32_t> tris = Triangulate(outline);
    if (ok) *ok = !tris.empty();
    if (tris.empty()) return *this;
    const glm::mat3 nm = NormalMatrix(place);
    const float hz = depth * 0.5f;
    Vector2 lo = outline[0], hi = outline[0];
    for (Vector2 p : outline) lo = glm::min(lo, p), hi = glm::max(hi, p);
    // The lower limit keeps the UV division finite for an extremely narrow outline. The UVs
    // stretch the bounding box over 0..1 on both caps.
    const Vector2 span = glm::max(hi - lo, Vector2(1e-6f));
    for (int side = 0; side < 2; ++side) {
        const float z = side == 0 ? -hz : hz;
        const Vector3 n(0, 0, side == 0 ? -1.0f : 1.0f);
        const std::uint32_t first = static_cast<std::uint32_t>(mesh_.positions.size());
        // Every outline point is added in order, even if no triangle uses it, so a triangle index
        // plus first is the vertex index.
        for (Vector2 p : outline) AddVertex(place, nm, {p.x, p.y, z}, n, (p - lo) / span, color);
        const Vector3 out = mesh_.normals[first];
        // Both caps use the same triangle list; AddTriangleFacing turns it round for the side that
        // faces the other way.
        for (size_t i = 0; i < tris.size(); i += 3)
            AddTriangleFacing(first + tris[i], first + tris[i + 1], first + tris[i + 2], out);
    }
    // Walls: one flat quad per edge, facing away from the inside.
    const bool ccw = SignedArea(outline) > 0;
    for (size_t i = 0; i < outline.size(); ++i) {
        const Vector2 a = outline[i], b = outline[(i + 1) % outline.size()];
        const Vector2 e = b - a;
        // Repeated points make an edge without a direction, which cannot be normalised.
        if (glm::length(e) < 1e-9f) continue;
        // For a counter-clockwise square the bottom edge from (0,0) to (1,0) gives (0,-1),
        // pointing down and out.
        Vector2 n2 = glm::normalize(Vector2(e.y, -e.x));  // right of the edge: outside for CCW
        if (!ccw) n2 = -n2;
        const Vector3 corners[4] = {{a.x, a.y, -hz}, {b.x, b.y, -hz}, {b.x, b.y, hz}, {a.x, a.y, hz}};
        AddFace(place, corners, {n2.x, n2.y, 0}, color);
    }
    return *this;
}

// Copies every vertex, with its colour multiplied by the tint, and shifts the indices by the
// number of vertices already present. The source's winding is kept because no outward direction is
// known for an arbitrary mesh.
MeshBuilder& MeshBuilder::AddMesh(const Mesh& mesh, const Matrix4& place, Color tint) {
    const glm::mat3 nm = NormalMatrix(place);
    const std::uint32_t base = static_cast<std::uint32_t>(mesh_.positions.size());
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        const Vector3 n = i < mesh.normals.size() ? mesh.normals[i] : Vector3(0, 0, -1);
        const Vector2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vector2(0);
        const Color c = (i < mesh.colors.size() ? mesh.colors[i] : Color(1)) * tint;
        AddVertex(place, nm, mesh.positions[i], n, uv, c);
    }
    const bool mirrored = glm::determinant(glm::mat3(place)) < 0;  // a mirror flips the winding
    // Leftover indices that do not fill a triangle are ignored, and a triangle naming a missing
    // vertex is skipped whole, so a faulty source cannot make the result fail Validate.
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        if (mesh.indices[i] >= mesh.positions.size() || mesh.indices[i + 1] >= mesh.positions.size() ||
            mesh.indices[i + 2] >= mesh.positions.size())
            continue;
        const std::uint32_t a = base + mesh.indices[i], b = base + mesh.indices[i + 1], c = base + mesh.indices[i + 2];
        if (mirrored)
            mesh_.indices.insert(mesh_.indices.end(), {a, c, b});
        else
            mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    }
    return *this;
}

std::shared_ptr<Mesh> MeshBuilder::Build(std::string name) const {
    // The copy shares nothing with the builder, so later Add calls do not alter meshes already
    // built.
    auto m = std::make_shared<Mesh>(mesh_);
    m->name = std::move(name);
    // The Add methods write to the arrays directly and never update the bounds, so they are
    // computed here.
    m->MarkChanged();
    return m;
}

std::shared_ptr<Mesh> MeshBuilder::Box(Vector3 size) { return MeshBuilder().AddBox(size).Build("Box"); }
std::shared_ptr<Mesh> MeshBuilder::Cylinder(float radius, float height, int segments) {
    return MeshBuilder().AddCylinder(radius, height, segments).Build("Cylinder");
}
std::shared_ptr<Mesh> MeshBuilder::Sphere(float radius, int rings, int segments) {
    return MeshBuilder().AddSphere(radius, rings, segments).Build("Sphere");
}
std::shared_ptr<Mesh> MeshBuilder::Quad(Vector2 size) { return MeshBuilder().AddQuad(size).Build("Quad"); }

// Alternates outer and inner corners counter-clockwise from the top, in a form AddExtrudedOutline
// accepts for positive radii. Five points give 10 corners 36 degrees apart: the first at 90
// degrees on the outer radius, the next at 126 on the inner.
std::vector<Vector2> MeshBuilder::StarOutline(float outerRadius, float innerRadius, int points) {
    points = std::clamp(points, 3, 64);
    std::vector<Vector2> out;
    for (int i = 0; i < points * 2; ++i) {
        const float a = kPi * 0.5f + kPi * static_cast<float>(i) / static_cast<float>(points);  // a tip points up
        const float r = i % 2 == 0 ? outerRadius : innerRadius;
        out.emplace_back(std::cos(a) * r, std::sin(a) * r);
    }
    return out;
}

}  // namespace kx

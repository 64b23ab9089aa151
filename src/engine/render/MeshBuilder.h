#pragma once
// Procedural meshes: boxes, cylinders, spheres, quads and extruded outlines, combined with
// per-part transforms and colours into one mesh (one draw call). Guns, coins, stars, beams, pads,
// walls and stones are made this way. Sizes in world units; faces get flat normals except the
// round sides of cylinders and spheres. UVs run 0..1 over each face.
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace kx {

class MeshBuilder {
public:
    // A part's placement: translation, Euler angles in degrees (engine order) and scale.
    static Matrix4 TRS(Vector3 position, Vector3 eulerDegrees = {0, 0, 0}, Vector3 scale = {1, 1, 1});

    // An axis-aligned box centred on the origin.
    MeshBuilder& AddBox(Vector3 size, const Matrix4& place = Matrix4(1), Color color = Color(1));
    // A cylinder along y, centred on the origin; `segments` is clamped to 3..256.
    MeshBuilder& AddCylinder(float radius, float height, int segments = 24, const Matrix4& place = Matrix4(1),
                             Color color = Color(1));
    // A UV sphere; rings clamped to 2..128, segments to 3..256.
    MeshBuilder& AddSphere(float radius, int rings = 12, int segments = 24, const Matrix4& place = Matrix4(1),
                           Color color = Color(1));
    // A quad in the xy plane, facing -z (toward a camera that looks along +z).
    MeshBuilder& AddQuad(Vector2 size, const Matrix4& place = Matrix4(1), Color color = Color(1));
    // A simple polygon in the xy plane (either winding, no self-intersection), extruded along z
    // from -depth/2 to +depth/2, with both caps. Fewer than 3 points, or a polygon that cannot be
    // triangulated, adds nothing and returns false through `ok` when given.
    MeshBuilder& AddExtrudedOutline(std::span<const Vector2> outline, float depth, const Matrix4& place = Matrix4(1),
                                    Color color = Color(1), bool* ok = nullptr);
    // Appends another mesh, placed and with its colours multiplied by `tint`.
    MeshBuilder& AddMesh(const Mesh& mesh, const Matrix4& place = Matrix4(1), Color tint = Color(1));

    // The mesh built so far (the builder keeps its data and can go on).
    std::shared_ptr<Mesh> Build(std::string name = "Mesh") const;
    const Mesh& mesh() const { return mesh_; }

    // One-shape shortcuts.
    static std::shared_ptr<Mesh> Box(Vector3 size);
    static std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments = 24);
    static std::shared_ptr<Mesh> Sphere(float radius, int rings = 12, int segments = 24);
    static std::shared_ptr<Mesh> Quad(Vector2 size);
    // A five-pointed star outline (outer and inner radius), for extrusion.
    static std::vector<Vector2> StarOutline(float outerRadius, float innerRadius, int points = 5);

    // Triangulates a simple polygon by ear clipping: indices into `outline`, counter-clockwise
    // (x right, y up). Empty when the polygon has fewer than 3 points or cannot be cut.
    static std::vector<std::uint32_t> Triangulate(std::span<const Vector2> outline);

private:
    std::uint32_t AddVertex(const Matrix4& place, const glm::mat3& normalMatrix, Vector3 p, Vector3 n, Vector2 uv,
                            Color c);
    // Adds a triangle of existing vertices, ordered so that it faces `outward`.
    void AddTriangleFacing(std::uint32_t a, std::uint32_t b, std::uint32_t c, Vector3 outward);
    // Four vertices (in order around the face) with a flat normal.
    void AddFace(const Matrix4& place, const Vector3 corners[4], Vector3 normal, Color color);

    Mesh mesh_;
};

}  // namespace kx

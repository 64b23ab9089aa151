#pragma once
// Triangle geometry: per-vertex positions, normals, UVs and colours, and triangle indices.
// Plain CPU data that is uploaded on the next draw after MarkChanged(); shared between renderers
// through std::shared_ptr. Missing normals, UVs or colours read as (0,0,1), (0,0) and white.
// Winding: triangles are counter-clockwise seen from outside, in the engine's left-handed world
// (x right, y up, z away from the viewer), i.e. clockwise on screen is the back face.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace kx {

class Mesh {
public:
    struct Bounds {
        Vector3 min{0, 0, 0};
        Vector3 max{0, 0, 0};
        Vector3 center() const { return (min + max) * 0.5f; }
        Vector3 extents() const { return (max - min) * 0.5f; }
    };

    Mesh() = default;
    explicit Mesh(std::string name) : name(std::move(name)) {}
    ~Mesh();
    Mesh(const Mesh& other);  // copies the data, not the GL objects
    Mesh& operator=(const Mesh&) = delete;

    std::string name;
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<Color> colors;
    std::vector<std::uint32_t> indices;  // three per triangle

    // After changing the arrays: recomputes the bounds and uploads at the next draw.
    void MarkChanged();
    // Smooth normals from the triangles (area weighted).
    void RecalculateNormals();
    const Bounds& bounds() const { return bounds_; }
    int vertexCount() const { return static_cast<int>(positions.size()); }
    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
    // Empty when the mesh can be drawn; else why not (index out of range, ragged index list).
    std::string Validate() const;

    // Uploads if needed and draws every triangle with the bound program. False without a GL
    // context or when the mesh is invalid (logged once per change).
    bool Draw();

private:
    void ReleaseGpu();
    bool Upload();

    Bounds bounds_;
    unsigned vao_ = 0, vbo_ = 0, ebo_ = 0;
    std::uint32_t generation_ = 0;
    std::uint32_t uploadedIndexCount_ = 0;
    bool dirty_ = true;
    bool invalid_ = false;
};

}  // namespace kx

/*
 * Mesh turns its separate CPU arrays into one interleaved vertex buffer plus an index buffer, and
 * draws them. Draw decides whether the GL copy is out of date and calls Upload, which runs
 * Validate before touching GL. The dirty_ flag asks for an upload, invalid_ remembers a rejected
 * mesh, and generation_ records which GraphicsDevice generation the GL names belong to. Edits to
 * the public arrays go unnoticed until MarkChanged is called.
 */
#include "engine/render/Mesh.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Logger.h"
#include "engine/render/GraphicsDevice.h"

namespace kx {
namespace {

// The interleaved vertex of meshes: matches the attribute locations every shader binds.
struct GpuVertex {
    float position[3];
    float normal[3];
    float uv[2];
    std::uint8_t color[4];
};
// 12 + 12 + 8 + 4 bytes: there is no padding, so the stride and offsets given to GL describe
// tightly packed data.
static_assert(sizeof(GpuVertex) == 36);

// Clamping comes first because a value outside 0..1 would wrap when cut down to a byte. For
// example 0.5 gives 127.5, which rounds to 128, and 1.7 gives 255.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

// The GL names, generation and flags keep their initial values, so the copy creates its own
// buffers at its first draw. Copying the names would let two destructors delete the same objects.
Mesh::Mesh(const Mesh& other)
    : name(other.name),
      positions(other.positions),
      normals(other.normals),
      uvs(other.uvs),
      colors(other.colors),
      indices(other.indices),
      bounds_(other.bounds_) {}

Mesh::~Mesh() { ReleaseGpu(); }

void Mesh::ReleaseGpu() {
    // Names from a generation the device no longer owns are only zeroed. In a newer context the
    // same numbers could belong to other objects.
    if (GraphicsDevice::Owns(generation_)) {
        if (vao_ != 0) {
            glDeleteVertexArrays(1, &vao_);
            GraphicsDevice::ForgetVertexArray(vao_);
        }
        if (vbo_ != 0) glDeleteBuffers(1, &vbo_);
        if (ebo_ != 0) glDeleteBuffers(1, &ebo_);
    }
    vao_ = vbo_ = ebo_ = 0;
}

void Mesh::MarkChanged() {
    dirty_ = true;
    // Nothing else clears invalid_, so a repaired mesh needs this call before it is drawn again.
    invalid_ = false;
    if (positions.empty()) {
        bounds_ = {};
        return;
    }
    // Starting from the first vertex keeps the origin out of the box: a single vertex at (5,5,5)
    // gives min = max = (5,5,5). Vertices that no triangle uses still count.
    bounds_.min = bounds_.max = positions[0];
    for (const Vector3& p : positions) {
        bounds_.min = glm::min(bounds_.min, p);
        bounds_.max = glm::max(bounds_.max, p);
    }
}

// Each triangle adds its unnormalised cross product, whose length is twice its area, so large
// faces weigh more. Smoothing happens only between triangles that share an index; duplicated
// vertices keep a hard edge. Bounds are left alone, so moved positions still need MarkChanged.
void Mesh::RecalculateNormals() {
    normals.assign(positions.size(), Vector3(0));
    if (Validate().empty()) {
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            const Vector3 a = positions[indices[i]], b = positions[indices[i + 1]], c = positions[indices[i + 2]];
            // Left-handed world, counter-clockwise from outside: the outward normal is (c-a) x (b-a).
            const Vector3 n = glm::cross(c - a, b - a);
            // For a = (0,0,0), b = (1,0,0), c = (0,1,0) the product is (0,0,-1), towards the
            // viewer.
            for (size_t k = 0; k < 3; ++k) normals[indices[i + k]] += n;
        }
    }
    for (Vector3& n : normals) {
        const float len = glm::length(n);
        // Unused vertices, degenerate triangles and meshes that fail Validate leave a zero sum,
        // which cannot be normalised.
        n = len > 1e-12f ? n / len : Vector3(0, 0, -1);
    }
    dirty_ = true;
}

// Reports the first problem only. A mesh without indices passes, since zero is a whole number of
// triangles.
std::string Mesh::Validate() const {
    if (indices.size() % 3 != 0)
        return "mesh '" + name + "': " + std::to_string(indices.size()) + " indices is not a whole number of triangles";
    const size_t n = positions.size();
    for (size_t i = 0; i < indices.size(); ++i)
        if (indices[i] >= n)
            return "mesh '" + name + "': index " + std::to_string(indices[i]) + " at " + std::to_string(i) +
                   " is past the last vertex (" + std::to_string(n) + " vertices)";
    return {};
}

bool Mesh::Upload() {
    if (const std::string problem = Validate(); !problem.empty()) {
        if (!invalid_) Logger::Error(problem);
        invalid_ = true;
        // Clearing the flag on failure too lets Draw return early through invalid_ while the old
        // vertex array is current, instead of validating every frame.
        dirty_ = false;
        return false;
    }
    if (vao_ == 0 || generation_ != GraphicsDevice::generation()) {
        // The old names are dropped without deletion because they belong to another generation or
        // were never created.
        vao_ = vbo_ = ebo_ = 0;
        generation_ = GraphicsDevice::generation();
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        glGenBuffers(1, &ebo_);
        GraphicsDevice::BindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        // The vertex array remembers this binding, so it must be made while vao_ is bound. That is
        // why the other branch rebinds only the array buffer, which is not part of that state.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
        const auto stride = static_cast<GLsizei>(sizeof(GpuVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, uv)));
        glEnableVertexAttribArray(3);
        // GL_TRUE maps the bytes 0..255 back to 0..1 in the shader.
        glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<void*>(offsetof(GpuVertex, color)));
    } else {
        GraphicsDevice::BindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    }
    static std::vector<GpuVertex> scratch;  // reused by every upload
    // The buffer is shared by all meshes, so uploads must run one at a time. Every field of every
    // element is rewritten below, so nothing from the previous mesh remains.
    scratch.resize(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        GpuVertex& v = scratch[i];
        // The position count decides the vertex count. Shorter attribute arrays are padded with
        // fallbacks, and extra entries are ignored.
        const Vector3 n = i < normals.size() ? normals[i] : Vector3(0, 0, 1);
        const Vector2 uv = i < uvs.size() ? uvs[i] : Vector2(0);
        const Color c = i < colors.size() ? colors[i] : Color(1);
        std::memcpy(v.position, &positions[i], sizeof v.position);
        v.normal[0] = n.x, v.normal[1] = n.y, v.normal[2] = n.z;
        v.uv[0] = uv.x, v.uv[1] = uv.y;
        v.color[0] = ToByte(c.r), v.color[1] = ToByte(c.g), v.color[2] = ToByte(c.b), v.color[3] = ToByte(c.a);
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch.size() * sizeof(GpuVertex)), scratch.data(),
                 GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    // Draw uses this count rather than indices.size(), so edits made before MarkChanged cannot
    // make GL read past the uploaded buffer.
    uploadedIndexCount_ = static_cast<std::uint32_t>(indices.size());
    dirty_ = false;
    return true;
}

bool Mesh::Draw() {
    if (!GraphicsDevice::available()) return false;
    // A new device generation forces an upload even when the data has not changed, because the old
    // buffers are gone with their context.
    const bool stale = vao_ == 0 || generation_ != GraphicsDevice::generation();
    if (dirty_ || stale) {
        if (!Upload()) return false;
    } else if (invalid_) {
        return false;
    } else {
        GraphicsDevice::BindVertexArray(vao_);
    }
    // An empty mesh counts as drawn, but adds nothing to the statistics.
    if (uploadedIndexCount_ == 0) return true;
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(uploadedIndexCount_), GL_UNSIGNED_INT, nullptr);
    auto& s = GraphicsDevice::stats();
    ++s.drawCalls;
    s.triangles += static_cast<int>(uploadedIndexCount_ / 3);
    return true;
}

}  // namespace kx

/*
 * Collects quads in a CPU array and sends them to GL in as few draw calls as it can. The Draw
 * calls append vertices, and a change of material or texture, or a full array, makes Flush bind
 * the state, copy the quads into a ring buffer and draw them. Begin or Resume starts with an empty
 * batch and End sends what is left. GL objects are made at the first flush in a device generation,
 * so quads can be queued before that.
 */
#include "engine/render/SpriteBatch.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/GraphicsDevice.h"
#include "engine/render/Material.h"
#include "engine/render/ShaderProperty.h"
#include "engine/render/Texture.h"

namespace kx {
namespace {

const Material& DefaultMaterial() {
    static Material m(ShaderKind::Sprite);
    return m;
}

// True when a quad of this tint cannot change a pixel: it blends (alpha or additive) a zero alpha
// over what is there and writes no depth. Skipping it saves a software rasterizer its whole area
// (an open iris cover is a full-screen quad every frame).
bool DrawsNothing(const Material* material, float tintAlpha) {
    const Material& m = material ? *material : DefaultMaterial();
    // The other blend modes may change a pixel even at zero alpha, so their quads are kept.
    if (m.blendMode != BlendMode::Alpha && m.blendMode != BlendMode::Additive) return false;
    // GL writes depth only while the depth test is on, so it takes both flags to make an invisible
    // quad matter.
    if (m.depthWrite && m.depthTest) return false;
    switch (m.shaderKind()) {
        case ShaderKind::Sprite:
        case ShaderKind::Shadow:
            return tintAlpha <= 0;
        case ShaderKind::Cover: {
            // Open (_Close <= 0), the iris's clear disc reaches past every corner of the view.
            const float* close = m.FindFloat(ShaderProperty::Close);
            // A material that never set _Close counts as open.
            return tintAlpha <= 0 || close == nullptr || *close <= 0;
        }
        // For other shaders a zero tint alpha is no proof of an empty result, so they are drawn.
        default:
            return false;
    }
}

}  // namespace

// The CPU array gets its full size here, four vertices per quad: the default 2048 quads take 8192
// vertices.
SpriteBatch::SpriteBatch(int maxQuads) : maxQuads_(std::clamp(maxQuads, 1, 16384)) {
    vertices_.resize(static_cast<size_t>(maxQuads_) * 4);
}

SpriteBatch::~SpriteBatch() {
    if (GraphicsDevice::Owns(generation_)) {
        glDeleteVertexArrays(1, &vao_);
        GraphicsDevice::ForgetVertexArray(vao_);
        glDeleteBuffers(1, &vbo_);
        glDeleteBuffers(1, &ebo_);
    }
}

std::uint32_t SpriteBatch::PackColor(Color c) {
    // Clamps before scaling, so values outside 0..1 cannot spill into a neighbouring channel. 0.5
    // becomes 127.5 and rounds to 128.
    auto b = [](float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

Matrix4 SpriteBatch::PixelProjection(float width, float height) {
    // A side of at least 1 keeps the projection from dividing by zero for an empty area.
    return glm::ortho(0.0f, std::max(width, 1.0f), 0.0f, std::max(height, 1.0f), -1.0f, 1.0f);
}

// Leaves the vertex array and the vertex buffer bound, as Flush needs. The buffer is bound even
// when the objects exist, because a vertex array does not store the GL_ARRAY_BUFFER binding that
// glMapBufferRange uses.
void SpriteBatch::Prepare() {
    if (vao_ != 0 && generation_ == GraphicsDevice::generation()) {
        GraphicsDevice::BindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        return;
    }
    generation_ = GraphicsDevice::generation();
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    GraphicsDevice::BindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Room for four full batches, without initial data.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(RingQuads() * 4 * sizeof(Vertex)), nullptr, GL_STREAM_DRAW);
    cursor_ = 0;
    std::vector<std::uint32_t> indices(static_cast<size_t>(maxQuads_) * 6);  // once per context
    for (std::uint32_t q = 0; q < static_cast<std::uint32_t>(maxQuads_); ++q) {
        const std::uint32_t v = q * 4;
        // Two triangles share the diagonal from corner 0 to corner 2. Quad 1 starts at vertex 4
        // and gives 4, 5, 6, 4, 6, 7.
        const std::uint32_t quad[6] = {v, v + 1, v + 2, v, v + 2, v + 3};
        std::copy(quad, quad + 6, indices.begin() + q * 6);
    }
    // The vertex array records this binding, so it must be current here; later flushes then get
    // the indices by binding the vertex array alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
    glDisableVertexAttribArray(1);
    // Sprite vertices carry no normal, so with the array disabled the attribute reads this
    // constant.
    glVertexAttrib3f(1, 0, 0, -1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(3);
    // GL_TRUE maps the bytes 0..255 to 0..1 in the shader.
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
}

void SpriteBatch::Begin(const Matrix4& viewProjection, PixelRect viewport, bool fog) {
    RenderState::Pass pass;
    pass.viewProjection = viewProjection;
    pass.cameraPosition = Vector3(0);
    pass.viewport = viewport;
    pass.fog = fog;
    if (GraphicsDevice::available()) RenderState::BeginPass(pass);
    Resume();
}

// Resets the batch without flushing, so quads still pending from before are lost; call End or
// Flush first. The material goes back to the default as well.
void SpriteBatch::Resume() {
    drawing_ = true;
    quads_ = 0;
    material_ = nullptr;
    texture_ = nullptr;
}

void SpriteBatch::End() {
    Flush();
    drawing_ = false;
}

// Compares pointers only. The material is read at flush time, so it must stay alive until then,
// and an edit made in between also affects quads already queued.
void SpriteBatch::SetMaterial(const Material* material) {
    if (material == material_) return;
    Flush();
    material_ = material;
}

// Makes room for one quad. The flush has to come before the new texture is stored, because Flush
// draws the pending quads with texture_.
void SpriteBatch::Reserve(Texture* texture) {
    if (texture != texture_ || quads_ == maxQuads_) {
        Flush();
        texture_ = texture;
    }
}

void SpriteBatch::DrawQuad(Texture* texture, const Vector3 corners[4], Vector4 uv, Color tint) {
    // Tested before Reserve, so an invisible quad with another texture does not split the batch.
    if (DrawsNothing(material_, tint.a)) return;
    Reserve(texture);
    const std::uint32_t c = PackColor(tint);
    // Taken after Reserve, which may have flushed and set quads_ back to 0.
    Vertex* v = &vertices_[static_cast<size_t>(quads_) * 4];
    v[0] = {corners[0], {uv.x, uv.y}, c};
    v[1] = {corners[1], {uv.z, uv.y}, c};
    v[2] = {corners[2], {uv.z, uv.w}, c};
    v[3] = {corners[3], {uv.x, uv.w}, c};
    ++quads_;
}

void SpriteBatch::DrawRect(Texture* texture, float x, float y, float w, float h, Vector4 uv, Color tint) {
    const Vector3 corners[4] = {{x, y, 0}, {x + w, y, 0}, {x + w, y + h, 0}, {x, y + h, 0}};
    DrawQuad(texture, corners, uv, tint);
}

void SpriteBatch::DrawVertices(Texture* texture, std::span<const Vertex> vertices) {
    // Ten vertices give two quads, at 0 and 4, and the last two are ignored. Room is reserved per
    // quad, so a span larger than the batch goes out in several flushes.
    for (size_t i = 0; i + 3 < vertices.size(); i += 4) {
        Reserve(texture);
        std::copy(vertices.begin() + static_cast<std::ptrdiff_t>(i),
                  vertices.begin() + static_cast<std::ptrdiff_t>(i + 4),
                  vertices_.begin() + static_cast<std::ptrdiff_t>(quads_) * 4);
        ++quads_;
    }
}

void SpriteBatch::Flush() {
    if (quads_ == 0) return;
    const int quads = quads_;
    // Cleared before anything can fail, so each early return below drops the batch and leaves room
    // for new quads.
    quads_ = 0;
    if (!GraphicsDevice::available()) return;
    const Material& m = material_ ? *material_ : DefaultMaterial();
    if (!RenderState::Bind(m, texture_)) return;
    // Queued positions are already in the space of the pass's projection, so the model matrix is
    // the identity.
    RenderState::SetModel(Matrix4(1));
    Prepare();
    // Each flush writes after the last one without waiting for it; only a full ring starts over,
    // on fresh storage, so nothing the driver may still read is overwritten.
    GLbitfield access = GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT | GL_MAP_INVALIDATE_RANGE_BIT;
    // With the default ring of 8192 quads, a cursor at 7000 and 1500 new quads would reach 8500,
    // so writing restarts at 0. A batch is never split, and the ring holds four full ones, so it
    // fits after a restart.
    if (cursor_ + quads > RingQuads()) {
        cursor_ = 0;
        access = GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT;
    }
    const auto bytes = static_cast<GLsizeiptr>(static_cast<size_t>(quads) * 4 * sizeof(Vertex));
    void* dest = glMapBufferRange(
        GL_ARRAY_BUFFER, static_cast<GLintptr>(static_cast<size_t>(cursor_) * 4 * sizeof(Vertex)), bytes, access);
    if (dest == nullptr) return;
    std::memcpy(dest, vertices_.data(), static_cast<size_t>(bytes));
    if (glUnmapBuffer(GL_ARRAY_BUFFER) == GL_FALSE) return;  // storage lost: skip this batch
    // The index buffer describes quads from vertex 0; the base vertex shifts them to where this
    // batch was written. A cursor of 100 quads starts at vertex 400.
    glDrawElementsBaseVertex(GL_TRIANGLES, quads * 6, GL_UNSIGNED_INT, nullptr, cursor_ * 4);
    cursor_ += quads;
    auto& s = GraphicsDevice::stats();
    ++s.drawCalls;
    s.triangles += quads * 2;
}

}  // namespace kx

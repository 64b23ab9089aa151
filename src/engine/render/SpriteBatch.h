#pragma once
// Batched textured, tinted quads: the 2D drawing of sprites, particles, decals and the UI.
// Quads that share a material and texture go out in one draw call; a change of either, a full
// buffer or End() flushes. Fixed capacity, so nothing is allocated while drawing. Flushes upload
// only the quads drawn, one after another into a GL buffer of several batches.
//
// Colours are STRAIGHT alpha (not premultiplied): a tint of (1, 1, 1, 0.5) draws the texture at
// half opacity. Textures are sampled as stored; UV (0, 0) is the texture's bottom-left.
// Screen space: Begin(SpriteBatch::PixelProjection(w, h), viewport) takes positions in viewport
// pixels with (0, 0) at the bottom-left and y up. The screen overlay pass begins it that way.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderState.h"

namespace kx {

class Material;
class Texture;

class SpriteBatch {
public:
    struct Vertex {
        Vector3 position;
        Vector2 uv;
        std::uint32_t color;  // RGBA8, red in the lowest byte
    };

    explicit SpriteBatch(int maxQuads = 2048);
    ~SpriteBatch();
    SpriteBatch(const SpriteBatch&) = delete;
    SpriteBatch& operator=(const SpriteBatch&) = delete;

    // Starts a pass with this projection and viewport (GL pixels of the target). The fog of a
    // world pass is kept when `fog` is true.
    void Begin(const Matrix4& viewProjection, PixelRect viewport, bool fog = false);
    // Continues inside a pass that the renderer already began (no new pass values).
    void Resume();
    void End();

    // The material of the next quads; null = the built-in alpha-blended sprite material.
    // The quad's texture stands in for the material's _MainTex.
    void SetMaterial(const Material* material);
    const Material* material() const { return material_; }

    // A quad from four corners: bottom-left, bottom-right, top-right, top-left.
    // uvRect = (u0, v0, u1, v1). A null texture draws the tint (white texture).
    void DrawQuad(Texture* texture, const Vector3 corners[4], Vector4 uvRect, Color tint);
    // An axis-aligned rectangle at z = 0, (x, y) its bottom-left corner.
    void DrawRect(Texture* texture, float x, float y, float width, float height, Vector4 uvRect = {0, 0, 1, 1},
                  Color tint = Color(1));
    // Raw vertices, four per quad (same corner order); a trailing partial quad is ignored.
    void DrawVertices(Texture* texture, std::span<const Vertex> vertices);
    void Flush();

    // Pixel coordinates of a width x height area: (0, 0) bottom-left, (width, height) top-right.
    static Matrix4 PixelProjection(float width, float height);
    static std::uint32_t PackColor(Color c);

    int quadCount() const { return quads_; }
    int maxQuads() const { return maxQuads_; }

private:
    void Prepare();
    void Reserve(Texture* texture);
    int RingQuads() const { return maxQuads_ * 4; }

    int maxQuads_;
    std::vector<Vertex> vertices_;
    int quads_ = 0;
    int cursor_ = 0;  // first free quad of the GL buffer
    const Material* material_ = nullptr;
    Texture* texture_ = nullptr;
    unsigned vao_ = 0, vbo_ = 0, ebo_ = 0;
    std::uint32_t generation_ = 0;
    bool drawing_ = false;
};

}  // namespace kx

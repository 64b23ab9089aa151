/*
 * Draws a frame in stages: Render blackens the screen if needed, orders the cameras, runs
 * RenderCamera on each and finally lets the overlays draw through the shared sprite batch.
 * RenderCamera clears its area, begins a RenderState pass, has Collect fill the opaque and
 * transparent lists, then sorts and draws them. Those lists and the camera axes are members reused
 * by each camera, so one camera must finish before another starts. The overlay list belongs to no
 * instance, which lets overlays register when no renderer exists.
 */
#include "engine/render/RenderSystem.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Logger.h"
#include "engine/core/Transform.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/Projector.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderState.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScreenOverlay.h"
#include "engine/render/ShaderProperty.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/window/Screen.h"

namespace kx {
namespace {

// A stable insertion sort: these lists are short, and std::stable_sort would allocate a buffer.
template <class T, class Less>
void SortSmall(std::vector<T>& v, Less less) {
    // An element moves left only while strictly less than its neighbour, so equal ones keep their
    // order: depths 2, 0, 1 become 0, 2, 1 and then 0, 1, 2.
    for (size_t i = 1; i < v.size(); ++i)
        for (size_t j = i; j > 0 && less(v[j], v[j - 1]); --j) std::swap(v[j], v[j - 1]);
}

// A function-local static is built on first use, so overlays can register even during static
// initialisation.
std::vector<ScreenOverlay*>& Overlays() {
    static std::vector<ScreenOverlay*> list;
    return list;
}

// The six planes of a view-projection (a, b, c, d), inside when a*x + b*y + c*z + d >= 0.
struct Frustum {
    Vector4 planes[6];
    explicit Frustum(const Matrix4& m) {
        // glm indexes matrices by column, so after transposing, t[0] to t[3] are the rows that
        // produce clip x, y, z and w. The clip rule -w <= x then reads as row 3 + row 0 >= 0, and
        // the other five planes follow the same pattern.
        const Matrix4 t = glm::transpose(m);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
        // Scaling the normals to unit length makes the plane equation give world distances, which
        // SphereVisible compares with a radius. The lower limit avoids dividing by zero.
        for (Vector4& p : planes) p /= std::max(glm::length(Vector3(p)), 1e-12f);
    }
    // Rejects a sphere only when it lies wholly behind one plane: at distance -3, radius 2 is
    // culled and radius 4 is kept. Near the frustum's corners a sphere outside may still pass,
    // which costs a draw but loses nothing.
    bool SphereVisible(Vector3 c, float r) const {
        for (const Vector4& p : planes)
            if (glm::dot(Vector3(p), c) + p.w < -r) return false;
        return true;
    }
};

}  // namespace

RenderSystem::RenderSystem() {
    if (current_ != nullptr) Logger::Warning("render: a second RenderSystem replaces the first");
    current_ = this;
    particleAdditive_.blendMode = BlendMode::Additive;
    particleAdditive_.name = "Particles (additive)";
    particleAlpha_.name = "Particles (alpha)";
    opaque_.reserve(512);
    transparent_.reserve(256);
    cameras_.reserve(8);
    overlays_.reserve(8);
    Engine::AddSubsystem(this);
}

RenderSystem::~RenderSystem() {
    Engine::RemoveSubsystem(this);
    // A renderer that has already been replaced must not clear the pointer to its successor.
    if (current_ == this) current_ = nullptr;
}

// Registered overlays stay in place; just the scene settings go back to their defaults.
void RenderSystem::Reset() { RenderSettings::Reset(); }

// Null and repeated overlays are ignored, so adding one twice still draws it once. The list holds
// plain pointers without ownership, so an overlay has to be removed before it is destroyed.
void RenderSystem::AddOverlay(ScreenOverlay* overlay) {
    auto& list = Overlays();
    if (overlay != nullptr && std::find(list.begin(), list.end(), overlay) == list.end()) list.push_back(overlay);
}

void RenderSystem::RemoveOverlay(ScreenOverlay* overlay) { std::erase(Overlays(), overlay); }

void RenderSystem::Render() {
    if (!GraphicsDevice::available()) return;
    GraphicsDevice::ResetStats();
    // Raised before any camera draws, because Collect stamps the renderers it lists with this
    // number.
    ++Renderer::drawnFrames_;
    // Works on a copy, so the sort below leaves the camera registry's own order alone.
    cameras_.assign(Camera::allCameras().begin(), Camera::allCameras().end());
    // The whole drawable goes black first: that is the colour of the letterbox bars. A screen
    // camera that clears all of it to its own colour makes that a second full-screen fill, which
    // a software rasterizer pays for in full.
    const int dw = Screen::drawableWidth(), dh = Screen::drawableHeight();
    // On a 1920 x 1080 drawable, a camera at (0, 140) sized 1920 x 800 fails y <= 0, so the black
    // clear runs and supplies the bars.
    const bool covered = std::any_of(cameras_.begin(), cameras_.end(), [dw, dh](const Camera* c) {
        if (c->targetTexture != nullptr || c->clearFlags != CameraClearFlags::SolidColor) return false;
        int x, y, w, h;
        c->PixelRectOf(x, y, w, h);
        return x <= 0 && y <= 0 && x + w >= dw && y + h >= dh;
    });
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!covered) {
        glViewport(0, 0, dw, dh);
        // glClear obeys the scissor box and the depth mask, so both are put in a known state first
        // or part of the clear could be lost.
        GraphicsDevice::SetEnabled(GL_SCISSOR_TEST, false);
        GraphicsDevice::SetDepthMask(true);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // Cameras with a render texture go first so that screen cameras can show this frame's result.
    // Equal depths keep the registry's order.
    SortSmall(cameras_, [](const Camera* a, const Camera* b) {
        const bool ta = a->targetTexture != nullptr, tb = b->targetTexture != nullptr;
        if (ta != tb) return ta;
        return a->depth < b->depth;
    });
    for (Camera* c : cameras_) RenderCamera(*c);

    const PixelRect v = Screen::viewport();
    // The copy keeps the loop below valid if an overlay adds or removes overlays while it draws.
    overlays_.assign(Overlays().begin(), Overlays().end());
    if (!overlays_.empty() && v.width > 0 && v.height > 0) {
        SortSmall(overlays_,
                  [](const ScreenOverlay* a, const ScreenOverlay* b) { return a->overlayOrder < b->overlayOrder; });
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(v.x, v.y, v.width, v.height);
        GraphicsDevice::SetDepthMask(true);
        // Drops the scene's depth so that it cannot hide overlays.
        glClear(GL_DEPTH_BUFFER_BIT);
        batch_.Begin(SpriteBatch::PixelProjection(static_cast<float>(v.width), static_cast<float>(v.height)), v);
        for (ScreenOverlay* o : overlays_) o->DrawOverlay(batch_, v.width, v.height);
        batch_.End();
    }
    GraphicsDevice::BindVertexArray(0);
    // Taken after the last draw. ResetStats at the start of Render discards what direct
    // RenderCamera calls counted between frames.
    lastFrame_ = GraphicsDevice::stats();
}

bool RenderSystem::RenderCamera(Camera& camera) {
    if (!GraphicsDevice::available()) return false;
    RenderTexture* target = camera.targetTexture.get();
    // Checked before the framebuffer or viewport is touched, so a failed target just leaves this
    // camera out.
    if (target != nullptr && !target->Prepare()) return false;
    int x, y, w, h;
    camera.PixelRectOf(x, y, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, target ? target->glFramebuffer() : 0);
    glViewport(x, y, w, h);
    if (camera.clearFlags != CameraClearFlags::Nothing) {
        // glClear ignores the viewport; without the scissor box a camera covering part of the
        // target would wipe its neighbours too.
        GraphicsDevice::SetEnabled(GL_SCISSOR_TEST, true);
        glScissor(x, y, w, h);
        // An earlier material may have left depth writes off, and glClear would then keep the old
        // depth.
        GraphicsDevice::SetDepthMask(true);
        // Other clear modes reset depth alone, so this camera draws over the colours already
        // there.
        GLbitfield bits = GL_DEPTH_BUFFER_BIT;
        if (camera.clearFlags == CameraClearFlags::SolidColor) {
            const Color b = camera.backgroundColor;
            glClearColor(b.r, b.g, b.b, b.a);
            bits |= GL_COLOR_BUFFER_BIT;
        }
        glClear(bits);
        GraphicsDevice::SetEnabled(GL_SCISSOR_TEST, false);
    }

    const Matrix4 view = camera.worldToCameraMatrix();
    const Matrix4 viewProjection = camera.projectionMatrix() * view;
    // Kept for DrawTransparent, which turns particle quads toward this camera.
    cameraRight_ = camera.transform().right();
    cameraUp_ = camera.transform().up();

    RenderState::Pass pass;
    pass.viewProjection = viewProjection;
    pass.cameraPosition = camera.transform().position();
    pass.viewport = {x, y, w, h};
    pass.fog = true;
    RenderState::BeginPass(pass);

    Collect(camera, viewProjection, view);

    // Opaque: near to far, so the rasterizer's early depth test rejects what is hidden before
    // shading it (the big cost on a software rasterizer); equal depths keep material and mesh
    // together to save state changes.
    std::sort(opaque_.begin(), opaque_.end(), [](const DrawItem& a, const DrawItem& b) {
        // Comparing the pointers has no meaning as an order; it just puts draws that share a
        // material or mesh next to each other.
        if (a.depth != b.depth) return a.depth < b.depth;
        if (a.material != b.material) return a.material < b.material;
        return a.mesh < b.mesh;
    });
    for (const DrawItem& item : opaque_) {
        // The cast holds because Collect puts nothing but mesh renderers in opaque_.
        auto* mr = static_cast<MeshRenderer*>(item.renderer);
        if (!RenderState::Bind(*item.material)) continue;
        RenderState::SetModel(item.model);
        mr->mesh->Draw();
    }

    // Transparent: far to near; then render queue and sorting order break ties.
    std::sort(transparent_.begin(), transparent_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.order < b.order;
    });
    batch_.Resume();
    for (const DrawItem& item : transparent_) DrawTransparent(item, camera);
    batch_.End();

    GraphicsDevice::BindVertexArray(0);
    // Leaves the screen's framebuffer bound for whoever draws next.
    if (target != nullptr) glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

// Rebuilds both lists for one camera from the global list of renderers. A case that breaks early
// lists nothing, and the size comparison at the end of the loop detects that.
void RenderSystem::Collect(Camera& camera, const Matrix4& viewProjection, const Matrix4& view) {
    opaque_.clear();
    transparent_.clear();
    const Frustum frustum(viewProjection);
    // View space looks down -z, so the sign is flipped: a point 10 units ahead has z = -10 and
    // gets depth 10.
    auto viewDepth = [&view](Vector3 p) { return -(view * Vector4(p, 1)).z; };
    for (Renderer* r : Renderer::all()) {
        // Each layer is one bit of the culling mask: layer 3 tests bit value 8.
        const std::uint32_t layerBit = 1u << static_cast<unsigned>(r->gameObject().layer());
        if ((camera.cullingMask & layerBit) == 0) continue;
        const std::size_t listed = opaque_.size() + transparent_.size();
        switch (r->kind()) {
            case RendererKind::Mesh: {
                auto* mr = static_cast<MeshRenderer*>(r);
                if (!mr->mesh || !mr->material || mr->mesh->indices.empty()) break;
                const Matrix4 model = r->transform().localToWorldMatrix();
                const Mesh::Bounds& b = mr->mesh->bounds();
                const Vector3 centre = Vector3(model * Vector4(b.center(), 1));
                // The columns' lengths are the scales along the model's axes, and the largest one
                // stretches the bounding sphere: extents (1, 2, 2) have length 3, so a scale of
                // (1, 1, 4) gives radius 12.
                const float scale = std::max(
                    {glm::length(Vector3(model[0])), glm::length(Vector3(model[1])), glm::length(Vector3(model[2]))});
                if (!frustum.SphereVisible(centre, glm::length(b.extents()) * scale)) break;
                // Queue and sorting order share one number: queue 3000 with sorting order 5 gives
                // 3000005. Sorting orders must stay well below 1000 in size, or they spill into a
                // neighbouring queue.
                DrawItem item{r,
                              mr->material.get(),
                              mr->mesh.get(),
                              viewDepth(centre),
                              mr->material->renderQueue * 1000 + r->sortingOrder,
                              model};
                (mr->material->isTransparent() ? transparent_ : opaque_).push_back(item);
                break;
            }
            case RendererKind::Sprite: {
                auto* sr = static_cast<SpriteRenderer*>(r);
                const Vector3 p = sr->transform().position();
                // Sprites are listed without a frustum test. The model is the identity because
                // DrawTransparent asks for the corners in world space.
                transparent_.push_back({r, sr->material.get(), nullptr, viewDepth(p),
                                        (sr->material ? sr->material->renderQueue : 0) * 1000 + r->sortingOrder,
                                        Matrix4(1)});
                break;
            }
            case RendererKind::Particles: {
                auto* pb = static_cast<ParticleBurst*>(r);
                if (pb->aliveCount() == 0) break;
                // A burst is sorted as a whole by its object's position, not particle by particle.
                // Its order has no queue part, so at equal depth it draws before items with a
                // positive queue.
                transparent_.push_back(
                    {r, nullptr, nullptr, viewDepth(pb->transform().position()), r->sortingOrder, Matrix4(1)});
                break;
            }
            case RendererKind::Projector: {
                auto* pr = static_cast<Projector*>(r);
                Vector3 quad[4];
                if (!pr->material || !pr->ComputeQuad(quad)) break;
                // The midpoint of two opposite corners is the decal's centre. The corners
                // themselves are not stored, so DrawTransparent computes them again.
                const Vector3 centre = (quad[0] + quad[2]) * 0.5f;
                transparent_.push_back({r, pr->material.get(), nullptr, viewDepth(centre),
                                        pr->material->renderQueue * 1000 + r->sortingOrder, Matrix4(1)});
                break;
            }
        }
        // Marks the renderer as listed in this frame; one that every camera skipped keeps its
        // older number.
        if (opaque_.size() + transparent_.size() != listed) r->seenFrame_ = Renderer::drawnFrames_;
    }
}

void RenderSystem::DrawTransparent(const DrawItem& item, const Camera& camera) {
    (void)camera;
    switch (item.renderer->kind()) {
        case RendererKind::Mesh: {
            // Quads gathered so far lie farther away or come earlier in order, so they must be
            // drawn before this mesh. The batch's material is then dropped because the mesh binds
            // its own directly.
            batch_.Flush();
            batch_.SetMaterial(nullptr);
            auto* mr = static_cast<MeshRenderer*>(item.renderer);
            if (!RenderState::Bind(*item.material)) return;
            RenderState::SetModel(item.model);
            mr->mesh->Draw();
            break;
        }
        case RendererKind::Sprite: {
            auto* sr = static_cast<SpriteRenderer*>(item.renderer);
            Vector3 corners[4];
            sr->WorldCorners(corners);
            Vector4 uv = sr->sprite ? sr->sprite->uvRect() : Vector4(0, 0, 1, 1);
            // Swapping opposite edges mirrors the image: u from 0.25 to 0.5 becomes 0.5 to 0.25,
            // inside the same part of the texture.
            if (sr->flipX) std::swap(uv.x, uv.z);
            if (sr->flipY) std::swap(uv.y, uv.w);
            batch_.SetMaterial(sr->material.get());
            batch_.DrawQuad(sr->sprite ? sr->sprite->texture().get() : nullptr, corners, uv, sr->color);
            break;
        }
        case RendererKind::Particles: {
            auto* pb = static_cast<ParticleBurst*>(item.renderer);
            batch_.SetMaterial(pb->blend == BlendMode::Additive ? &particleAdditive_ : &particleAlpha_);
            Texture* tex = pb->texture ? pb->texture.get() : &BuiltinShaders::Dot();
            const float endFactor = pb->endSizeFactor;
            for (const ParticleBurst::Particle& p : pb->particles()) {
                const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
                // Size moves linearly from full to endSizeFactor over the lifetime: size 2 with
                // factor 0.5 at half its life gives 0.5 * 2 * 0.75 = 0.75.
                const float half = 0.5f * p.size * (1 + (endFactor - 1) * t);
                const float c = std::cos(p.rotation * Deg2Rad), s = std::sin(p.rotation * Deg2Rad);
                // Rotates the camera's own axes, so the quad keeps facing the camera while it
                // spins: at 90 degrees r points along camera up and u along camera left.
                const Vector3 r = (cameraRight_ * c + cameraUp_ * s) * half;
                const Vector3 u = (cameraUp_ * c - cameraRight_ * s) * half;
                const Vector3 corners[4] = {p.position - r - u, p.position + r - u, p.position + r + u,
                                            p.position - r + u};
                batch_.DrawQuad(tex, corners, {0, 0, 1, 1}, pb->ColorOf(p));
            }
            break;
        }
        case RendererKind::Projector: {
            auto* pr = static_cast<Projector*>(item.renderer);
            Vector3 quad[4];
            if (!pr->ComputeQuad(quad)) return;
            batch_.SetMaterial(pr->material.get());
            const Material::TextureSlot* slot = pr->material->FindTexture(ShaderProperty::ShadowTex);
            // The decal's shape is _ShadowTex; the batch's texture slot feeds _MainTex, unused here.
            batch_.DrawQuad(slot && slot->texture ? slot->texture.get() : nullptr, quad, {0, 0, 1, 1}, Color(1));
            break;
        }
    }
}

}  // namespace kx

/*
 * Keeps the list of enabled cameras and does the maths between world, viewport and screen space.
 * PixelRectOf is the base: its size gives the aspect, the aspect shapes the projection, and the
 * viewport conversions combine that projection with the view matrix. The screen conversions only
 * scale viewport coordinates by the same pixel size. Nothing is cached, so a changed field or a
 * moved object shows in the next call.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/window/Screen.h"

namespace kx {
namespace {
std::vector<Camera*>& List() {
    static std::vector<Camera*> list;
    return list;
}
}  // namespace

const std::vector<Camera*>& Camera::allCameras() { return List(); }

void Camera::OnEnable() {
    // An index of 0 or more means already listed; a second entry would outlive OnDisable, which
    // removes just one.
    if (index_ >= 0) return;
    index_ = static_cast<int>(List().size());
    List().push_back(this);
}

void Camera::OnDisable() {
    auto& list = List();
    if (index_ < 0) return;
    Camera* last = list.back();
    // The last camera fills the gap, which avoids shifting the list but changes its order:
    // disabling A in [A, B, C] leaves [C, B], with C's index now 0. If this camera is itself the
    // last, the copy is harmless, and index_ must be reset after it.
    list[static_cast<size_t>(index_)] = last;
    last->index_ = index_;
    list.pop_back();
    index_ = -1;
}

Camera* Camera::main() {
    Camera* best = nullptr;
    // The strict comparison lets the camera earlier in the list win a tie in depth, and removals
    // can change which one that is.
    for (Camera* c : List())
        if (!c->targetTexture && (best == nullptr || c->depth < best->depth)) best = c;
    return best;
}

void Camera::PixelRectOf(int& x, int& y, int& w, int& h) const {
    int bx = 0, by = 0, bw = 0, bh = 0;
    if (targetTexture) {
        bw = targetTexture->width();
        bh = targetTexture->height();
    } else {
        const PixelRect v = Screen::viewport();
        bx = v.x, by = v.y, bw = v.width, bh = v.height;
    }
    const Vector4 r = glm::clamp(rect, Vector4(0), Vector4(1));
    x = bx + static_cast<int>(r.x * static_cast<float>(bw) + 0.5f);
    y = by + static_cast<int>(r.y * static_cast<float>(bh) + 0.5f);
    // The size is cut where it would pass the target's edge: x 0.5 with width 0.8 on 540 pixels
    // gives x 270 and w 270. At least one pixel remains, so aspect() never divides by zero.
    w = std::max(1, static_cast<int>(std::min(r.z, 1 - r.x) * static_cast<float>(bw) + 0.5f));
    h = std::max(1, static_cast<int>(std::min(r.w, 1 - r.y) * static_cast<float>(bh) + 0.5f));
}

float Camera::aspect() const {
    int x, y, w, h;
    PixelRectOf(x, y, w, h);
    return static_cast<float>(w) / static_cast<float>(h);
}

Matrix4 Camera::projectionMatrix() const {
    const float n = std::max(nearClipPlane, 1e-4f);
    // Far is kept beyond near, since equal planes would make the projection divide by zero.
    const float f = std::max(farClipPlane, n + 1e-3f);
    if (orthographic) {
        const float hh = std::max(orthographicSize, 1e-4f), hw = hh * aspect();
        return glm::ortho(-hw, hw, -hh, hh, n, f);
    }
    return glm::perspective(std::clamp(fieldOfView, 1.0f, 179.0f) * Deg2Rad, aspect(), n, f);
}

Matrix4 Camera::worldToCameraMatrix() const {
    // Our cameras look along +z; GL's eye space looks along -z: flip z after the inverse pose.
    const Transform& t = transform();
    // Built from position and rotation only, so scaling the camera's object does not scale the
    // view.
    const Matrix4 pose = glm::translate(Matrix4(1), t.position()) * glm::mat4_cast(t.rotation());
    return glm::scale(Matrix4(1), Vector3(1, 1, -1)) * glm::inverse(pose);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector4 view = worldToCameraMatrix() * Vector4(world, 1);
    const Vector4 clip = projectionMatrix() * view;
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    return {(clip.x / w) * 0.5f + 0.5f, (clip.y / w) * 0.5f + 0.5f, -view.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    // A point at distance v.z in front of the camera, on the ray through (v.x, v.y).
    const Matrix4 invProj = glm::inverse(projectionMatrix());
    // Undoes the 0 to 1 mapping of x and y; z -1 is the near plane in GL's clip space.
    Vector4 nearPoint = invProj * Vector4(v.x * 2 - 1, v.y * 2 - 1, -1, 1);
    nearPoint /= nearPoint.w;
    Vector3 viewPoint;
    if (orthographic) {
        viewPoint = Vector3(nearPoint.x, nearPoint.y, -v.z);
    } else {
        // Scaled so that z is -1, the direction times v.z lands at that depth along the view axis,
        // not at that length along the ray.
        const Vector3 dir = Vector3(nearPoint) / -nearPoint.z;  // z = -1
        viewPoint = dir * v.z;
    }
    return Vector3(glm::inverse(worldToCameraMatrix()) * Vector4(viewPoint, 1));
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    int x, y, w, h;
    PixelRectOf(x, y, w, h);
    const Vector3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(w), v.y * static_cast<float>(h), v.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    int x, y, w, h;
    PixelRectOf(x, y, w, h);
    return ViewportToWorldPoint({screen.x / static_cast<float>(w), screen.y / static_cast<float>(h), screen.z});
}

bool Camera::Render() {
    RenderSystem* r = RenderSystem::current();
    return r != nullptr && r->RenderCamera(*this);
}

}  // namespace kx

#pragma once
// Base of every component the renderer draws. Enabled renderers of active objects are kept in
// one list (no scene walk per frame). Subclasses get OnRendererEnable/OnRendererDisable instead
// of OnEnable/OnDisable, which the base uses for that list.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

namespace kx {

enum class RendererKind { Mesh, Sprite, Particles, Projector };

class Renderer : public Component {
public:
    RendererKind kind() const { return kind_; }
    // Order among transparent things at the same depth: higher draws later (on top).
    int sortingOrder = 0;

    // Every enabled renderer of an active object, in no particular order.
    static const std::vector<Renderer*>& all();

    // Drawn by some camera in the last frame the renderer drew (it passed that camera's culling).
    // Always false headless. Trap: it lags a frame, so work skipped while unseen shows stale for
    // the one frame the object first comes into view.
    bool isVisible() const { return drawnFrames_ != 0 && seenFrame_ == drawnFrames_; }

protected:
    explicit Renderer(RendererKind kind) : kind_(kind) {}
    Renderer(const Renderer& other) : Component(other), sortingOrder(other.sortingOrder), kind_(other.kind_) {}
    void OnEnable() final;
    void OnDisable() final;
    virtual void OnRendererEnable() {}
    virtual void OnRendererDisable() {}

private:
    friend class RenderSystem;
    // Counted by the renderer: frames begun, and the one this renderer was last drawn in.
    static inline std::uint64_t drawnFrames_ = 0;
    std::uint64_t seenFrame_ = 0;

    RendererKind kind_;
    int index_ = -1;
};

}  // namespace kx

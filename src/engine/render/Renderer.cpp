#include "engine/render/Renderer.h"

namespace kx {
namespace {
std::vector<Renderer*>& List() {
    static std::vector<Renderer*> list = [] {
        std::vector<Renderer*> l;
        l.reserve(2048);  // a run's pools, so drawing lists do not grow mid-play
        return l;
    }();
    return list;
}
}  // namespace

const std::vector<Renderer*>& Renderer::all() { return List(); }

void Renderer::OnEnable() {
    auto& list = List();
    if (index_ < 0) {
        index_ = static_cast<int>(list.size());
        list.push_back(this);
    }
    OnRendererEnable();
}

void Renderer::OnDisable() {
    auto& list = List();
    if (index_ >= 0) {
        // Swap-remove: the last one takes this slot.
        Renderer* last = list.back();
        list[static_cast<size_t>(index_)] = last;
        last->index_ = index_;
        list.pop_back();
        index_ = -1;
    }
    OnRendererDisable();
}

}  // namespace kx

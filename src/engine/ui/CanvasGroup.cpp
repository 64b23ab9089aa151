#include "engine/ui/CanvasGroup.h"

#include <type_traits>
#include <typeinfo>

#include "engine/core/GameObject.h"

namespace kx {

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    // Every live button asks this each frame: matching the exact type (the class is final) spares
    // a cast that searches the bases of every component up the tree.
    static_assert(std::is_final_v<CanvasGroup>);
    for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        const GameObject& o = t->gameObject();
        for (int i = 0; i < o.componentCount(); ++i) {
            const Component* c = o.GetComponentAt(i);
            if (typeid(*c) != typeid(CanvasGroup)) continue;
            const auto* g = static_cast<const CanvasGroup*>(c);
            if (g->enabled() && !g->interactable) return false;
        }
    }
    return true;
}

}  // namespace kx

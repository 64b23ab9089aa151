#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace kx {

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        const GameObject& o = t->gameObject();
        for (int i = 0; i < o.componentCount(); ++i)
            if (const auto* g = dynamic_cast<const CanvasGroup*>(o.GetComponentAt(i));
                g && g->enabled() && !g->interactable)
                return false;
    }
    return true;
}

}  // namespace kx

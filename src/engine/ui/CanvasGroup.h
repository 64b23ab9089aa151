#pragma once
// Settings for a whole branch of the UI: every graphic below is drawn at `alpha` (multiplied
// through nested groups); with blocksRaycasts false pointers pass through the branch; with
// interactable false every Button below is disabled. Changes take effect the next frame the
// canvas is laid out (every frame it is drawn or pointers are processed).
#include "engine/core/Component.h"

namespace kx {

class CanvasGroup final : public Cloneable<CanvasGroup> {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    // False when this object or a parent has an enabled CanvasGroup with interactable off.
    static bool AllowsInteraction(const GameObject& object);
};

}  // namespace kx

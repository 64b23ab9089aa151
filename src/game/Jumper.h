#pragma once
// A bounce pad (layer Jumper). `bc` is the trigger the gun touches; `tr` is the pad's visual,
// which spins about x by `speed` degrees per frame times the global time scale (so the tutorial's
// slow motion slows it). A used pad shrinks away (Diactivate) until it is placed and armed again.
#include <memory>

#include "engine/core/Fresh.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/ObjectController.h"

namespace kx {
class Material;
}  // namespace kx

class Jumper : public kx::Cloneable<Jumper, ObjectController> {
public:
    static constexpr float kShrinkSeconds = 1.0f;
    static constexpr float kFlashSeconds = 0.2f;

    kx::Ref<kx::Transform> tr{this};               // configured: the pad's visual
    float speed = 1.0f;                            // degrees per frame at time scale 1
    kx::Ref<kx::MeshRenderer> mesh{this};          // configured: the renderer that flashes
    kx::Ref<kx::BoxCollider> bc{this};             // configured: the trigger
    kx::Fresh<std::shared_ptr<kx::Material>> mat;  // the renderer's own copy of its material, taken when made
    kx::Vector3 newRotationVec{0.0f};

    // Armed: tr's tweens stopped, its scale (1, -1, 1), the trigger on.
    void Activate();
    // Used: tr's tweens stopped, tr shrinks to (0, 0, 0) over 1 s, the trigger off at once.
    void Diactivate();  // spelled so on purpose; keep it
    // "_Fade" of mat jumps to 1 and falls to 0 over 0.2 s.
    void Flash();

protected:
    // The pad takes its own material when it is made (pooled pads: at set-up, not mid-climb).
    void AwakeObject() override { OwnMaterial(); }
    void Update() override;

private:
    // Gives the renderer a private copy of its material (once) so one pad's flash shows on it alone.
    void OwnMaterial();
};

#pragma once
// A bounce pad (layer Jumper). `bc` is the trigger the gun touches; `tr` is the pad's visual,
// which spins about x by `speed` degrees per frame times the global time scale (so the tutorial's
// slow motion slows it). A used pad shrinks away (Diactivate) until it is placed and armed again.
#include <memory>

#include "engine/core/Math.h"
#include "game/ObjectController.h"
#include "game/PartLink.h"

namespace kx {
class BoxCollider;
class Material;
class MeshRenderer;
}  // namespace kx

class Jumper : public kx::Cloneable<Jumper, ObjectController> {
public:
    static constexpr float kShrinkSeconds = 1.0f;
    static constexpr float kFlashSeconds = 0.2f;

    Jumper() = default;
    Jumper(const Jumper& other);

    kx::Transform* tr = nullptr;        // configured: the pad's visual
    float speed = 1.0f;                 // degrees per frame at time scale 1
    kx::MeshRenderer* mesh = nullptr;   // configured: the renderer that flashes
    kx::BoxCollider* bc = nullptr;      // configured: the trigger
    std::shared_ptr<kx::Material> mat;  // the renderer's own copy of its material, taken at start
    kx::Vector3 newRotationVec{0.0f};

    // Armed: tr's tweens stopped, its scale (1, -1, 1), the trigger on.
    void Activate();
    // Used: tr's tweens stopped, tr shrinks to (0, 0, 0) over 1 s, the trigger off at once.
    void Diactivate();
    // "_Fade" of mat jumps to 1 and falls to 0 over 0.2 s.
    void Flash();

protected:
    void AwakeObject() override;
    void Start() override { OwnMaterial(); }
    void Update() override;

private:
    // Gives the renderer a private copy of its material (once) so one pad's flash shows on it alone.
    void OwnMaterial();

    PartLink trLink_, meshLink_, bcLink_;
};

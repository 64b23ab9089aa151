/*
 * Arms, shrinks, flashes and spins a bounce pad. Activate and Diactivate change scale and trigger
 * together and stop the visual's tweens first, so the latest call wins. Flash works on the pad's
 * own material.
 */
#include "game/Jumper.h"

#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ShaderProperty.h"
#include "engine/tween/Tween.h"
#include "game/FrameMotion.h"

void Jumper::OwnMaterial() {
    // AwakeObject and Flash both come here; testing `mat` keeps it to one clone.
    if (mat || !mesh || !mesh->material) return;
    mat = mesh->material->Clone();
    mesh->material = mat;
}

void Jumper::Activate() {
    if (tr) {
        // A shrink still running would otherwise pull the re-armed pad back to nothing.
        kx::Tween::Kill(*tr);
        tr->SetLocalScale(kx::Vector3(1.0f, -1.0f, 1.0f));
    }
    if (bc) bc->SetEnabled(true);
}

void Jumper::Diactivate() {
    if (tr) {
        kx::Tween::Kill(*tr);
        kx::Tween::Scale(*tr, kx::Vector3(0.0f), kShrinkSeconds);
    }
    if (bc) bc->SetEnabled(false);
}

void Jumper::Flash() {
    OwnMaterial();  // a bounce in the very frame the pad was first placed comes before Start
    if (!mat) return;
    kx::Material* m = mat.get();
    kx::Tween::Kill(*m);
    m->SetFloat(kx::ShaderProperty::Fade, 1.0f);
    kx::Tween::To(
        *m, [m] { return m->GetFloat(kx::ShaderProperty::Fade); },
        [m](float v) { m->SetFloat(kx::ShaderProperty::Fade, v); }, 0.0f, kFlashSeconds);
}

void Jumper::Update() {
    // Speed 1 at time scale 0.5 adds half a degree.
    newRotationVec.x = FrameMotion::KeepTurn(newRotationVec.x + speed * kx::Time::EffectiveTimeScale());
    FrameMotion::ShowTurn(tr, mesh, newRotationVec);
}

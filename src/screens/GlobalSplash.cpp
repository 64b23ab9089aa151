/*
 * Moves the scene cover and drives its material's close value. Opening first puts the rectangle
 * back over the screen and parks it when the tween completes, so touches stay blocked while the
 * cover fades. The Just variants skip the tween and reach the end state within the call. Without a
 * material, only the position changes.
 */
#include "screens/GlobalSplash.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

namespace {
constexpr const char* kClose = "_Close";
}

void GlobalSplash::HookReset() {
    // The static initialiser runs once per process, so further covers waking add no second hook.
    static const bool hooked = (kx::Engine::AddResetHook([] { instance_ = nullptr; }), true);
    (void)hooked;
}

GlobalSplash::~GlobalSplash() {
    if (instance_ == this) instance_ = nullptr;
}

void GlobalSplash::Awake() {
    HookReset();
    if (instance_ != nullptr) return;
    instance_ = this;
    kx::DontDestroyOnLoad(&gameObject());
}

float GlobalSplash::closeValue() const { return mat ? mat->GetFloat(kClose) : 0.0f; }

void GlobalSplash::Place(kx::Vector2 position) {
    if (splash != nullptr) splash->SetAnchoredPosition(position);
    if (mat) kx::Tween::Kill(*mat);
}

void GlobalSplash::OpenSplash() {
    Place({0, 0});
    if (!mat) return;
    kx::Material* m = mat.get();
    kx::RectTransform* cover = splash;
    const kx::Vector2 parked(openPos.x, openPos.y);
    // The callbacks hold the material, the rectangle and a copied position instead of this;
    // changing openPos during the tween does not move the parking spot.
    kx::Tween::To(
        *m, [m] { return m->GetFloat(kClose); }, [m](float v) { m->SetFloat(kClose, v); }, 0.0f, kTweenSeconds)
        .OnComplete([cover, parked] {
            if (cover != nullptr) cover->SetAnchoredPosition(parked);
        });
}

void GlobalSplash::CloseSplash() {
    Place({0, 0});
    if (!mat) return;
    kx::Material* m = mat.get();
    kx::Tween::To(
        *m, [m] { return m->GetFloat(kClose); }, [m](float v) { m->SetFloat(kClose, v); }, 1.0f, kTweenSeconds);
}

void GlobalSplash::JustClose() {
    Place({0, 0});
    if (mat) mat->SetFloat(kClose, 1);
}

void GlobalSplash::JustOpen() {
    Place({openPos.x, openPos.y});
    if (mat) mat->SetFloat(kClose, 0);
}

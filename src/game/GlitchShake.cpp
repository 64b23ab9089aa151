/*
 * Makes a material tear at random moments for as long as the component is enabled. An endless
 * routine waits, tweens the glitch strength and often the texture row away from zero, then brings
 * both back.
 */
#include "game/GlitchShake.h"

#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "engine/tween/Tween.h"

namespace {

constexpr const char* kGlitch = "_Glitch";
constexpr const char* kGlitchTex = "_GlitchTex";

void TweenGlitch(kx::Material& m, float to, float seconds) {
    // The tween's lambdas hold this bare pointer, so the material must outlive the tween.
    kx::Material* p = &m;
    kx::Tween::To(
        m, [p] { return p->GetFloat(kGlitch); }, [p](float v) { p->SetFloat(kGlitch, v); }, to, seconds);
}

void TweenRow(kx::Material& m, float y, float seconds) {
    kx::Material* p = &m;
    kx::Tween::To(
        m, [p] { return p->GetTextureOffset(kGlitchTex); }, [p](kx::Vector2 v) { p->SetTextureOffset(kGlitchTex, v); },
        kx::Vector2(0.0f, y), seconds);
}

}  // namespace

void GlitchShake::OnEnable() {
    Rest();
    if (mat) StartRoutine(Glitch());
}

void GlitchShake::OnDisable() {
    // The routine stops first so it cannot start new tweens, and the tweens die before Rest so
    // they cannot overwrite its zeros.
    StopAllRoutines();
    if (mat) kx::Tween::Kill(*mat);
    Rest();
}

void GlitchShake::Rest() {
    if (!mat) return;
    mat->SetFloat(kGlitch, 0.0f);
    mat->SetTextureOffset(kGlitchTex, {0.0f, 0.0f});
}

kx::Routine GlitchShake::Glitch() {
    for (;;) {
        co_await kx::WaitForSeconds(kx::Random::Range(0.0f, kMaxPause));
        const float d = kx::Random::Range(kMinTear, kMaxTear);
        TweenGlitch(*mat, kx::Random::Range(-kMaxGlitch, kMaxGlitch), d);
        if (kx::Random::Range(0, 3) != 0) TweenRow(*mat, kx::Random::Range(-kMaxRow, kMaxRow), d);
        // Waits exactly the tear's length, so the return begins from the reached value.
        co_await kx::WaitForSeconds(d);
        TweenGlitch(*mat, 0.0f, kSettle);
        TweenRow(*mat, 0.0f, kSettle);
        co_await kx::WaitForSeconds(kSettle);
    }
}

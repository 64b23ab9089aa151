/*
 * Makes the cover, the player profile and the audio controller, at most once each per world. Two
 * checks guard each of them: a lookup finds one that is already running, and a flag remembers one
 * made earlier in the same scene builder, which a lookup cannot see yet. The flags are cleared
 * when the engine resets, so the next world gets its own set.
 */
#include "app/scenes/Persistent.h"

#include <memory>

#include "app/scenes/ScreenKit.h"
#include "audio/AudioController.h"
#include "audio/HapticFeedback.h"
#include "audio/synth/SoundBank.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "profile/DataManager.h"
#include "screens/CoverGraphic.h"
#include "screens/GlobalSplash.h"

namespace kestrix {

GlobalSplash* BuildCover() {
    kx::Canvas* canvas = kx::Canvas::Create("GlobalSplash");
    canvas->SetSortingOrder(GlobalSplash::kSortingOrder);
    kx::RectTransform* root = canvas->gameObject().GetComponent<kx::RectTransform>();
    kx::RectTransform* cover = kit::Fill("Cover", root);
    auto* graphic = cover->gameObject().AddComponent<CoverGraphic>();
    auto mat = kx::Material::Create(kx::ShaderKind::Cover);
    mat->SetColor("_Color", kx::Color(1, 1, 1, 1));  // the texture carries the colours
    graphic->material = mat;
    graphic->texture = kit::VerticalGradientTexture(kit::Hex(0x6E5BD8), kit::Hex(0x9D7CF0));
    graphic->raycastTarget = true;  // a closed cover takes every touch
    auto* gs = canvas->gameObject().AddComponent<GlobalSplash>();
    gs->mat = mat;
    gs->splash = cover;
    // Comes after the material and the cover's transform are handed over, so the splash has both
    // when it is told to open.
    gs->JustOpen();
    return gs;
}

namespace {

// What this world has been given already: objects made inside a scene builder are neither awake
// nor findable until the scene is complete.
struct Made {
    bool cover = false, profile = false, audio = false;
};
Made& made() {
    static Made m;
    // A static initialiser runs once, so one hook is added however often this is called. Without
    // the hook, flags left from the last world would stop the next one from getting its services.
    static const bool hooked = (kx::Engine::AddResetHook([] { m = Made{}; }), true);
    (void)hooked;
    return m;
}

}  // namespace

void EnsurePersistent(ProfileServices services) {
    Made& m = made();
    if (!m.cover && GlobalSplash::instance() == nullptr) BuildCover();
    m.cover = true;
    if (!m.profile && kx::FindObjectOfType<DataManager>() == nullptr) {
        // Must happen before the services are moved away and before Init reads them.
        if (!services.hapticsSupported) services.hapticsSupported = &HapticFeedback::IsSupported;
        DataManager::SetServices(std::move(services));
        DataManager::Init();
    }
    m.profile = true;
    if (!m.audio && AudioController::instance() == nullptr) {
        AudioController* ac = AudioController::Create();
        ac->LoadClips(SoundBank::Shared());
    }
    m.audio = true;
}

}  // namespace kestrix

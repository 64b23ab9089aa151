/*
 * Runs each scene's register function in turn, so that the engine can later build scenes by index
 * or name. It also gives the splash its source of guns.
 */
#include "app/scenes/SceneRegistry.h"

#include <string>

#include "app/GameContent.h"
#include "app/scenes/AdTestScene.h"
#include "app/scenes/GameScene.h"
#include "app/scenes/GunScreen.h"
#include "app/scenes/RenderTestScene.h"
#include "app/scenes/RunUiPreviewScene.h"
#include "app/scenes/SplashScene.h"
#include "app/scenes/StartScene.h"
#include "app/scenes/UiGalleryScene.h"
#include "app/scenes/UiTestScene.h"
#include "engine/core/SceneManager.h"

namespace kestrix {

void RegisterScenes() {
    RegisterSplashScene();
    RegisterStartScene();
    RegisterGameScene();
    // Passes a function, not the guns themselves, so this line does not touch the shared content
    // until the splash calls it.
    SetSplashGuns([] { return &GameContent::Shared().guns; });
    // A scene with nothing in it, for smoke runs of the loop.
    kx::SceneManager::Register(100, std::string(kEmptySceneName), [](kx::Scene&) {});
    RegisterRenderTestScene();
    RegisterUiTestScene();
    RegisterUiGalleryScene();
    RegisterAdTestScene();
    RegisterRunUiPreviewScenes();
    RegisterGunScreenPreviews();
}

}  // namespace kestrix

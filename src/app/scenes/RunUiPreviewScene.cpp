/*
 * Registers two scenes that share one builder, which differs only by a flag for the continue
 * panel. The builder makes a camera and a director component, then hands the director the run UI.
 * On its first Update the director fills in the HUD and, if asked, opens the panel.
 */
#include "app/scenes/RunUiPreviewScene.h"

#include <string>

#include "app/scenes/Persistent.h"
#include "app/scenes/RunUi.h"
#include "app/scenes/ScreenKit.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "screens/ContinueController.h"
#include "screens/UIGameController.h"

namespace kestrix {
namespace {

// Puts the HUD in a mid-run state on the first frame, and opens the panel when asked.
class PreviewDirector : public kx::Component {
public:
    RunUi ui;
    bool openContinue = false;

protected:
    void Update() override {
        // Update runs again on later frames, so the flag keeps the sample values from being
        // written twice.
        if (done_) return;
        done_ = true;
        ui.hud->UpdateBulletsLabel("7/9");
        ui.hud->UpdateCoinsLabel(240);
        ui.hud->UpdateStar(0);
        ui.hud->UpdateStar(1);
        // The HUD drops its tutor and shows its closer only when Appear returns true.
        if (openContinue && ui.continueController->Appear(0)) {
            ui.hud->RemoveTutor();
            ui.hud->CloserAppear(0);
        }
    }

private:
    bool done_ = false;
};

void Build(bool openContinue) {
    EnsurePersistent();
    auto* cam = kx::GameObject::Create("Main Camera")->AddComponent<kx::Camera>();
    cam->backgroundColor = kit::Hex(0x9FD8FF);
    auto* director = kx::GameObject::Create("Preview")->AddComponent<PreviewDirector>();
    // Filled in after AddComponent, which is early enough because Update is the sole reader.
    director->ui = BuildRunUi();
    director->openContinue = openContinue;
}

}  // namespace

void RegisterRunUiPreviewScenes() {
    kx::SceneManager::Register(kRunUiPreviewSceneIndex, std::string(kRunUiPreviewSceneName),
                               [](kx::Scene&) { Build(false); });
    kx::SceneManager::Register(kRunUiContinueSceneIndex, std::string(kRunUiContinueSceneName),
                               [](kx::Scene&) { Build(true); });
}

}  // namespace kestrix

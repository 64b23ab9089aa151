#include "app/scenes/StartScene.h"

#include <string>

#include "app/scenes/Persistent.h"
#include "app/scenes/ScreenKit.h"
#include "audio/AudioController.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "profile/DataManager.h"
#include "screens/GlobalSplash.h"
#include "ui/UIButton.h"
#include "ui/UIButtonManager.h"

namespace kestrix {
namespace {

using kit::Hex;
using kx::Color;
using kx::RectTransform;
using kx::Vector2;

// The menu's start-up and its play button, until the full menu lands.
class StartMenu : public kx::Component {
public:
    kx::Text* levelNumText = nullptr;
    kx::Text* resultText = nullptr;

    void PlayPressed() {
        if (playing_) return;  // one run per press, however fast the taps
        playing_ = true;
        if (DataManager* dm = DataManager::instance()) dm->SetTermsAndPrivacyAccepted(true);
        if (AudioController* ac = AudioController::instance()) ac->PlayPlayBtn();
        StartRoutine(PlayGameRoutine());
    }

protected:
    void Start() override {
        GlobalSplash* gs = GlobalSplash::instance();
        if (gs != nullptr) gs->JustClose();
        if (DataManager* dm = DataManager::instance()) {
            dm->screenState = DataManager::ScreenState::Menu;
            if (levelNumText != nullptr) levelNumText->SetText("LEVEL " + std::to_string(dm->curLevel() + 1));
            if (resultText != nullptr) resultText->SetText(LastRunLine(*dm));
        }
        if (AudioController* ac = AudioController::instance()) ac->MusicToMain();
        if (gs != nullptr) gs->OpenSplash();
    }

private:
    kx::Routine PlayGameRoutine() {
        if (GlobalSplash* gs = GlobalSplash::instance()) gs->CloseSplash();
        co_await kx::WaitForSeconds(0.5f);
        kx::SceneManager::LoadSceneAsync("Game");
        co_await kx::NextFrame();
    }
    bool playing_ = false;
};

void Build(kx::Scene&) {
    EnsurePersistent();
    kx::GameObject::Create("UIButtonManager")->AddComponent<UIButtonManager>();
    auto* cam = kx::GameObject::Create("Main Camera")->AddComponent<kx::Camera>();
    cam->backgroundColor = kit::palette::kSkyTop;

    kx::Canvas* canvas = kx::Canvas::Create("StartCanvas");
    RectTransform* root = canvas->gameObject().GetComponent<RectTransform>();
    kit::Shapes shapes;
    kit::Picture(kit::Fill("Background", root), kit::VerticalGradient(kit::palette::kSkyBottom, kit::palette::kSkyTop),
                 Color(1, 1, 1, 1));
    auto* menu = canvas->gameObject().AddComponent<StartMenu>();

    RectTransform* logo = kit::Place("Logo", root, {0, 520}, {1000, 200});
    kit::ShadowedCaption(logo, "KESTRIX", 170);

    RectTransform* level = kit::Place("Level", root, {0, 170}, {640, 130});
    kit::Picture(level, shapes.Rounded(640, 130, 65), Color(1, 1, 1, 0.94f));
    menu->levelNumText =
        kit::Label(kit::Fill("Text", level), "LEVEL 1", 74, kit::palette::kInk, kx::TextAnchor::MiddleCenter, true);
    menu->resultText = kit::Label(kit::Place("Result", root, {0, 40}, {1000, 70}), "", 44, Color(1, 1, 1, 0.95f),
                                  kx::TextAnchor::MiddleCenter, true);

    UIButton* play = kit::MakeButton(shapes, root, "Play", {0, -330}, {560, 200}, "PLAY", 100, kit::kGreen);
    play->soundType = UIButtonManager::ButtonSoundType::BtnPlay;
    play->autoAnim = true;
    play->onClick.Add([menu] { menu->PlayPressed(); });
}

}  // namespace

std::string LastRunLine(const DataManager& dm) {
    if (!dm.toHomeFromGame) return {};
    if (!dm.gameWin) return "LEVEL " + std::to_string(dm.curLevel() + 1) + " FAILED";
    // A finished level has already moved curLevel on.
    std::string line = "LEVEL " + std::to_string(dm.curLevel()) + " COMPLETE";
    if (dm.levelCoins() > 0) line += "  +" + std::to_string(dm.levelCoins()) + " \u25CF";
    if (dm.levelStars() > 0) line += "  +" + std::to_string(dm.levelStars()) + " \u2605";
    return line;
}

void RegisterStartScene() { kx::SceneManager::Register(kStartSceneIndex, std::string(kStartSceneName), &Build); }

}  // namespace kestrix

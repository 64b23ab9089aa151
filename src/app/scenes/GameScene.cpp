/*
 * Assembles the run scene around one GameController: the builder creates the controller first, and
 * the helpers then fill its public fields with the camera rig, stone warning, gun shadow and
 * effect objects they make. Room, gun, section and template data are not made here but handed over
 * as pointers into the shared GameContent. The level generator, the continue screen and the
 * tutorial are made last and linked to the controller the same way. The controller thus holds the
 * links between parts that otherwise do not know each other.
 */
#include "app/scenes/GameScene.h"

#include <string>

#include "app/GameContent.h"
#include "app/scenes/Persistent.h"
#include "app/scenes/RunUi.h"
#include "app/scenes/SpriteArt.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Projector.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"
#include "game/GameBulletsScript.h"
#include "game/GameController.h"
#include "game/RunEffectsTemplates.h"
#include "game/TutorController.h"
#include "guns/GunArt.h"
#include "level/LevelGenerator.h"
#include "screens/TapArea.h"
#include "ui/GiraNotif.h"

namespace kestrix {
namespace {

constexpr float kFov = 60.0f;
constexpr float kFarClip = 200.0f;
// This and the next two constants are the numbers of copies put into the controller's shells,
// bulletsFX and coinsFX lists.
constexpr int kShells = 5;
constexpr int kBulletBursts = 3;
constexpr int kCoinBursts = 5;
constexpr int kWarningDepth = 7;  // the stone warning floats this far in front of the camera

// Effect objects start inactive; the run switches them on where they are needed.
kx::GameObject* Effect(const GameContent& content, std::string_view name, kx::Transform* parent = nullptr) {
    // The name must be one that the templates hold, since the result of Find is used at once.
    return content.templates.Find(name)->Build(parent, false);
}

kx::Camera* BuildCamera(const GameContent& content, GameController& gc) {
    kx::GameObject* rig = kx::GameObject::Create("Camera Rig");
    // The section value is a distance, so it is negated to put the rig in front of the course: an
    // offset of 10 places it at z = -10.
    rig->transform().SetPosition({0.0f, 0.0f, -content.sections.cameraOffsetZ});
    auto* camera = kx::GameObject::Create("Main Camera", &rig->transform())->AddComponent<kx::Camera>();
    camera->fieldOfView = kFov;
    camera->farClipPlane = kFarClip;
    // The controller gets the rig, not the camera. Moving the rig carries the camera along, and
    // with it the shells and the warning sprites, which are children of the camera.
    gc.cameraTR = &rig->transform();
    for (int i = 0; i < kShells; ++i)
        gc.shells.push_back(Effect(content, RunEffectsTemplates::kShell, &camera->transform()));
    return camera;
}

GiraNotif* BuildStoneWarning(kx::Camera& camera) {
    auto* warning = camera.gameObject().AddComponent<GiraNotif>();
    warning->cameraOffsetZ = kWarningDepth;
    warning->icon = kx::GameObject::Create("Stone Warning", &camera.transform())
                        ->AddComponent<kx::SpriteRenderer>(SpriteArt::WarningMarker());
    warning->line = kx::GameObject::Create("Stone Warning Edge", &camera.transform())
                        ->AddComponent<kx::SpriteRenderer>(SpriteArt::WarningEdge());
    warning->line->transform().SetLocalScale({32.0f, 0.7f, 1.0f});
    // At depth 7 a 60 degree view reaches only a few units from its centre, so a height of 100 is
    // far outside it. The position is local to the camera, so the sprites stay out of view
    // wherever the rig goes.
    warning->icon->transform().SetLocalPosition({0.0f, 100.0f, static_cast<float>(kWarningDepth)});  // out of view
    warning->line->transform().SetLocalPosition({0.0f, 100.0f, static_cast<float>(kWarningDepth)});
    warning->fromColor = SpriteArt::kWarningFrom;
    warning->toColor = SpriteArt::kWarningTo;
    return warning;
}

// The gun's shadow on the back wall; the run keeps it on the gun.
void BuildShadow(const GameContent& content, GameController& gc) {
    auto* projector = kx::GameObject::Create("Gun Shadow")->AddComponent<kx::Projector>();
    gc.projMat = kx::Material::Create(kx::ShaderKind::Shadow);
    gc.projMat->SetColor("_Color", {0.12f, 0.10f, 0.30f, 0.28f});
    // Projector and controller hold the same material, so what the controller changes on projMat
    // shows in the shadow.
    projector->material = gc.projMat;
    projector->orthographicSize = GunArt::kShadowHalfExtent;
    projector->aspectRatio = 1.0f;
    // The plane lies 0.3 nearer the camera than the wall offset, and its normal points back along
    // -z. With an offset of 6 it is at z = 5.7.
    projector->planePoint = {0.0f, 0.0f, static_cast<float>(content.sections.wallOffsetZ) - 0.3f};
    projector->planeNormal = {0.0f, 0.0f, -1.0f};
    gc.proj = &projector->transform();
}

void BuildEffects(const GameContent& content, GameController& gc) {
    for (int i = 0; i < kBulletBursts; ++i) gc.bulletsFX.push_back(Effect(content, RunEffectsTemplates::kBulletsFx));
    for (int i = 0; i < kCoinBursts; ++i) gc.coinsFX.push_back(Effect(content, RunEffectsTemplates::kCoinsFx));
    gc.starFX = Effect(content, RunEffectsTemplates::kStarFx);
    gc.confettiFX = Effect(content, RunEffectsTemplates::kConfetti);
    // Unlike the effects above, the stone is stored as a template and not built here. The pips are
    // built at once, without the inactive flag that Effect passes.
    gc.stoneTemplate = content.templates.Find(RunEffectsTemplates::kStone);
    gc.gunBullets = content.templates.Find(RunEffectsTemplates::kPips)->Build()->GetComponent<GameBulletsScript>();
}

// The order matters: the services come first, and the controller exists before the helpers that
// write into it. Objects made in a scene builder do not wake until the scene is complete, so
// fields may be filled after AddComponent.
void Build(kx::Scene&) {
    EnsurePersistent();
    GameContent& content = GameContent::Shared();
    content.rooms.SetUpFog();
    kx::RenderSettings::ambientLight = {0.06f, 0.05f, 0.08f, 1.0f};

    auto* gc = kx::GameObject::Create("GameController")->AddComponent<GameController>();
    gc->sections = &content.sections;
    gc->guns = &content.guns;
    gc->rooms = &content.rooms;
    gc->templates = &content.templates;
    kx::Camera* camera = BuildCamera(content, *gc);
    gc->giraNotif = BuildStoneWarning(*camera);
    BuildShadow(content, *gc);
    BuildEffects(content, *gc);

    auto* lg = kx::GameObject::Create("LevelGenerator")->AddComponent<LevelGenerator>();
    lg->templates = &content.templates;
    lg->maps = content.maps;
    gc->lg = lg;

    const RunUi ui = BuildRunUi();
    gc->cc = ui.continueController;
    auto* tutor = kx::GameObject::Create("Tutorial")->AddComponent<TutorController>();
    tutor->rooms = &content.rooms;
    tutor->tutorNode = ui.tutorNode;
    tutor->tutorText = ui.tutorText;
    tutor->SetEnabled(false);  // a tutorial run switches it on
    // The tap area holds a plain pointer to the tutorial, so the two must live equally long; both
    // belong to this scene.
    ui.tutorTap->onTap = [tutor] { tutor->TutorPressed(); };
    gc->tutorController = tutor;
}

}  // namespace

void RegisterGameScene() { kx::SceneManager::Register(kGameSceneIndex, std::string(kGameSceneName), &Build); }

}  // namespace kestrix

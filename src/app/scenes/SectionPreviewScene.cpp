/*
 * Shows one section of a course as a still setting for inspection. The registered builder prepares
 * fog, light and camera, then adds a stage component that holds a copy of the setup. When the
 * stage starts it builds the wall pieces, places the section's objects and bullets, and lets a
 * LevelGenerator add the star and, if asked, the exit. A template that cannot be found is logged
 * or passed over, and the rest is still placed.
 */
#include "app/scenes/SectionPreviewScene.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Logger.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TemplateLibrary.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "game/Coin.h"
#include "game/Flipper.h"
#include "game/Jumper.h"
#include "game/Mover.h"
#include "game/ObjectController.h"
#include "game/Rotator.h"
#include "level/LevelGenerator.h"
#include "level/Maps.h"
#include "level/Rooms.h"
#include "level/Section.h"
#include "level/Sections.h"

namespace kestrix {
namespace {

constexpr float kFov = 60.0f;
const kx::Vector3 kPoolTurn{0.0f, 180.0f, 0.0f};

// Places everything at its first frame, once the camera is enabled (the exit is scaled to it).
class SectionStage : public kx::Component {
public:
    explicit SectionStage(SectionPreviewSetup setup) : setup_(setup) {}

protected:
    void Start() override {
        const Sections& course = *setup_.course;
        const float piece = course.pieceHeight();
        // Wall pieces from one floor below to two above, mirrored in turn like the streamer's draws.
        for (int k = -1; k <= 2; ++k) {
            // Also protects the modulo below from dividing by zero.
            if (course.walls.empty()) break;
            // The + 1 turns k from -1..2 into 0..3, so the index is not negative; with three names
            // the order is 0, 1, 2, 0.
            const std::string& name = course.walls[static_cast<std::size_t>(k + 1) % course.walls.size()];
            const kx::Template* t = setup_.templates->Find(name);
            if (!t) {
                kx::Logger::Error("section preview: no wall template '" + name + "'");
                continue;
            }
            kx::GameObject* wall = t->Build(&transform(), kx::Vector3(0.0f), kPoolTurn, true);
            // A negative x scale mirrors the piece. In C++ -1 % 2 is -1, not 0, so k -1 is
            // mirrored just as k 1 is, while 0 and 2 are plain.
            const float sx = (k % 2 == 0) ? course.wallScale : -course.wallScale;
            wall->transform().SetLocalScale({sx, course.wallScale, course.wallScale});
            wall->transform().SetPosition(
                {0.0f, static_cast<float>(k) * piece, static_cast<float>(course.wallOffsetZ)});
            // Fronts start at k 0, which also keeps the cast to an unsigned index valid.
            if (setup_.fronts && !course.fronts.frontTemplates.empty() && k >= 0) {
                const auto& names = course.fronts.frontTemplates;
                if (const kx::Template* f = setup_.templates->Find(names[static_cast<std::size_t>(k) % names.size()])) {
                    // The tilt alternates: (8, -8, 8) on even floors and (-8, 8, -8) on odd ones.
                    const float turn = k % 2 == 0 ? 8.0f : -8.0f;
                    f->Build(&transform(), {0.0f, static_cast<float>(k) * piece - 1.0f, -5.0f}, {turn, -turn, turn},
                             true);
                }
            }
        }
        PlaceSection(0.0f);

        generator_ = gameObject().AddComponent<LevelGenerator>();
        // The generator gets its templates and maps before it is asked to create anything.
        generator_->templates = setup_.templates;
        generator_->maps = *setup_.maps;
        generator_->CreateStars();
        // A section without star cells has no position to apply, so the correction is skipped.
        if (setup_.section->starCells() > 0) {
            generator_->CorrectStar(setup_.section->starPos.x, setup_.section->starPos.y, 0);
        }
        // A section 20 high puts the exit at 22.
        if (setup_.exit) generator_->CreateExit(static_cast<float>(setup_.section->sectionHeight) + 2.0f);
    }

private:
    kx::GameObject* Copy(std::string_view name) {
        const kx::Template* t = setup_.templates->Find(name);
        if (!t) {
            // Returning null lets the callers skip this one object and go on with the rest.
            kx::Logger::Error("section preview: no template '" + std::string(name) + "'");
            return nullptr;
        }
        return t->Build(&transform(), kx::Vector3(0.0f), kPoolTurn, false);
    }

    // Adds base to the stored heights; the preview passes 0, so objects stand at their own section
    // coordinates.
    void PlaceSection(float base) {
        const Section& s = *setup_.section;
        for (const Placement& p : s.sectionObjects) {
            const int kind = static_cast<int>(p.index());
            // Kinds outside 1 to 15 are dropped before a template is looked up for them.
            if (kind < 1 || kind > 15) continue;
            kx::GameObject* go = Copy(setup_.maps->TemplateFor(p.index()));
            if (!go) continue;
            auto* obj = go->GetComponent<ObjectController>();
            const kx::Vector3 at(p.posXYZ().x, p.posXYZ().y + base, p.posXYZ().z);
            go->transform().SetPosition(at);
            // The order inside each case matters. Coins get their turn and rotators their speed
            // before they are made active, whereas jumpers, flippers and movers are made active
            // first and then armed, reset or set up.
            switch (p.index()) {
                case ObjectIndex::coin:
                    if (auto* c = go->GetComponent<Coin>()) c->SetRot(p.rotation().y);
                    go->SetActive(true);
                    break;
                case ObjectIndex::jumper:
                    go->transform().SetEulerAngles(p.rotation());
                    go->SetActive(true);
                    if (auto* j = go->GetComponent<Jumper>()) j->Activate();
                    break;
                case ObjectIndex::fliper:
                    go->SetActive(true);
                    if (auto* f = go->GetComponent<Flipper>()) f->ResetObj();
                    break;
                case ObjectIndex::mover_2:
                case ObjectIndex::mover_3:
                case ObjectIndex::mover_4:
                    go->transform().SetEulerAngles(p.rotation());
                    go->SetActive(true);
                    if (auto* m = go->GetComponent<Mover>()) {
                        // The last argument carries the direction: a speed of 3 gives 1, while
                        // zero or a negative speed gives -1.
                        m->Setup(p.speed(), p.sleep(), p.range(), p.speed() > 0.0f ? 1 : -1);
                    }
                    break;
                case ObjectIndex::rotator_2:
                case ObjectIndex::rotator_3:
                case ObjectIndex::rotator_4:
                case ObjectIndex::rotator2_2:
                case ObjectIndex::rotator2_3:
                case ObjectIndex::rotator2_4:
                    if (auto* r = go->GetComponent<Rotator>()) r->speed = p.speed();
                    go->SetActive(true);
                    break;
                default:
                    go->SetActive(true);
                    break;
            }
            // The controller was looked up with GetComponent, so a copy without one is left alone.
            if (obj) obj->busy = true;
        }
        for (const kx::Vector3& b : s.bulletPos) {
            kx::GameObject* go = Copy(setup_.maps->bullet);
            if (!go) continue;
            go->transform().SetPosition({b.x, base + b.y, 0.0f});  // the streamer keeps z 0
            go->SetActive(true);
        }
    }

    SectionPreviewSetup setup_;
    LevelGenerator* generator_ = nullptr;
};

}  // namespace

// The builder runs after this call returns, so it captures the setup by value. The pointers inside
// are still the caller's, and section, course, maps, rooms and templates are used without a null
// check.
void RegisterSectionPreviewScene(const SectionPreviewSetup& setup) {
    kx::SceneManager::Register(kSectionPreviewSceneIndex, std::string(kSectionPreviewSceneName), [setup](kx::Scene&) {
        setup.rooms->SetUpFog();
        kx::RenderSettings::ambientLight = {0.06f, 0.05f, 0.08f, 1};
        auto* cam = kx::GameObject::Create("Main Camera")->AddComponent<kx::Camera>();
        cam->fieldOfView = kFov;
        cam->farClipPlane = 200.0f;
        // Half the section's height plus 0.5, so a height of 20 puts the camera at 10.5.
        const float midY = static_cast<float>(setup.section->sectionHeight) / 2.0f + 0.5f;
        cam->transform().SetPosition({0.0f, midY, -setup.course->cameraOffsetZ});
        // The scheme writes the camera's background, so it goes after the camera exists.
        kx::GameObject::Create("Stage")->AddComponent<SectionStage>(setup);
        setup.rooms->ApplyColorPreset(setup.scheme);
        // A negative scheme becomes a huge unsigned number, so this one comparison rejects both
        // ends of the range and the background is then not set here.
        const auto scheme = static_cast<std::size_t>(setup.scheme);
        if (scheme < setup.rooms->globalCameraColor.size())
            cam->backgroundColor = setup.rooms->globalCameraColor[scheme];
    });
}

}  // namespace kestrix

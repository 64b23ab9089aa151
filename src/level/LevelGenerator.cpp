/*
 * Builds the exit marker and the three stars from the templates named in the Maps record, as
 * children of this object, and moves them as the course is laid out. The Create methods must run
 * first: CorrectExit does nothing until levelFinish is set, and CorrectStar logs an error for a
 * star not made yet. Failures are logged and the run goes on without the object.
 */
#include "level/LevelGenerator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Logger.h"
#include "engine/core/TemplateLibrary.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace {

const kx::Template* Lookup(const kx::TemplateLibrary* library, const std::string& name, const char* what) {
    const kx::Template* t = library ? library->Find(name) : nullptr;
    if (!t) kx::Logger::Error("LevelGenerator: no " + std::string(what) + " template '" + name + "'");
    return t;
}

}  // namespace

float LevelGenerator::ExitScale(const kx::Camera& camera, float spriteHeight) {
    // Worked example: a camera at z = -10 with a 60 degree view and aspect 0.5 sees 2 * 10 * 0.577
    // * 0.5 = 5.77 units across, so a sprite 2 units high gets scale 2.89. The clamp keeps the
    // tangent finite and positive.
    const float d = -camera.transform().position().z;
    const float fov = std::clamp(camera.fieldOfView, 1.0f, 179.0f) * 0.017453292f;
    const float width = 2.0f * d * std::tan(fov * 0.5f) * camera.aspect();
    // Written as negated tests so that NaN fails too; a camera at or beyond z = 0 gives no
    // positive width and ends here.
    if (!(spriteHeight > 0.0f) || !(width > 0.0f) || !std::isfinite(width)) return 0.0f;
    return width / spriteHeight;
}

void LevelGenerator::CreateExit(float y) {
    const kx::Template* t = Lookup(templates, maps.exit, "exit");
    if (!t) return;
    if (levelFinish) kx::Destroy(&levelFinish->gameObject());
    kx::GameObject* marker = t->Build(&transform());
    marker->transform().SetPosition({0.0f, GameScale * y, 0.0f});
    levelFinish = marker->GetComponentInChildren<kx::SpriteRenderer>(true);
    if (!levelFinish || !levelFinish->sprite) {
        kx::Logger::Error("LevelGenerator: the exit template '" + maps.exit + "' has no sprite to scale");
        return;
    }
    const kx::Camera* camera = kx::Camera::main();
    if (!camera) {
        kx::Logger::Error("LevelGenerator: no main camera; the exit marker keeps its own size");
        return;
    }
    const float s = ExitScale(*camera, levelFinish->sprite->worldSize().y);
    if (s > 0.0f) marker->transform().SetLocalScale({s, s, 1.0f});
}

void LevelGenerator::CorrectExit(float y) {
    if (levelFinish) levelFinish->gameObject().transform().SetPosition({0.0f, GameScale * y, 0.0f});
}

void LevelGenerator::CreateStars() {
    const kx::Template* t = Lookup(templates, maps.star, "star");
    if (!t) return;
    for (int k = 0; k < 3; ++k) {
        kx::GameObject* star = t->Build(&transform());
        star->transform().SetPosition(kStarParking);
        levelObjects.push_back(star);
        // starsMade_ is never reset, so a second call adds stars to levelObjects while starsTR
        // keeps the first three.
        if (starsMade_ < static_cast<int>(starsTR.size())) {
            starsTR[static_cast<std::size_t>(starsMade_)] = &star->transform();
        } else {
            kx::Logger::Error("LevelGenerator: stars were made before; the new ones are not tracked");
        }
        ++starsMade_;
    }
}

void LevelGenerator::CorrectStar(float x, float y, int i) {
    if (i < 0 || i >= static_cast<int>(starsTR.size()) || !starsTR[static_cast<std::size_t>(i)]) {
        kx::Logger::Error("LevelGenerator: there is no star " + std::to_string(i));
        return;
    }
    starsTR[static_cast<std::size_t>(i)]->SetPosition({x, y, 0.0f});
}

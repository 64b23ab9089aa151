/*
 * Loads four kinds of record from one assets folder, then registers templates into the same object
 * from the rooms and guns just loaded.
 */
#include "app/GameContent.h"

#include "engine/services/config/Paths.h"
#include "game/CourseTemplates.h"
#include "game/GunTemplates.h"
#include "game/RunEffectsTemplates.h"

namespace kestrix {
namespace {

GameContent Load() {
    const std::filesystem::path dir = kx::Paths::assetsDir();
    GameContent c{Sections::Load(dir), Maps::Load(dir), Rooms::Load(dir), Guns::Load(dir), {}};
    CourseTemplates::Register(c.templates, c.rooms);
    RunEffectsTemplates::Register(c.templates, c.rooms);
    GunTemplates::Register(c.templates, c.guns);  // makes the guns' art first
    return c;
}

}  // namespace

GameContent& GameContent::Shared() {
    // If Load throws, the static stays uninitialised and the next call tries again.
    static GameContent content = Load();
    return content;
}

}  // namespace kestrix

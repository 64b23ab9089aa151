#pragma once
// The game's content, read once per process from the assets folder (kx::Paths::assetsDir()): the
// course records and section maps, the object templates, the room colour schemes and the gun
// records with their art. Every run, the menu and the tools share it; a run's set-up only copies
// templates, it never reads a file.
#include "engine/core/TemplateLibrary.h"
#include "level/Guns.h"
#include "level/Maps.h"
#include "level/Rooms.h"
#include "level/Sections.h"

namespace kestrix {

struct GameContent {
    Sections sections;
    Maps maps;
    Rooms rooms;
    Guns guns;
    kx::TemplateLibrary templates;  // course objects, walls, decorations, guns, run effects

    // Loaded on first use. Throws ContentError naming the file at fault.
    static GameContent& Shared();
};

}  // namespace kestrix

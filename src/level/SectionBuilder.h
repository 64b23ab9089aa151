#pragma once
// An authoring aid that previews one section map under its own object (the running game never
// uses it). GenerateLvl() destroys every child at once, reads the map's width W, height H, tile
// cells and objects, collects the bullet spots (code 23) as (c - W div 2, H - r, 0), makes an empty
// child "BalkaNode" at (px / 32 - W div 2, H - py / 32, 4) for every "Balka1" object (other
// objects are skipped), and renames its object "Section_<group>_<number>" from the resource name
// ("s_03_07" gives "Section_3_7"). A map that cannot be read logs an error naming it.
// Trap: children go with DestroyImmediate, so do not call it from a hook of one of them.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "level/TextAsset.h"

class SectionBuilder : public kx::Cloneable<SectionBuilder> {
public:
    // What the preview fills in (the parts of a section record it needs).
    struct Record {
        int sectionHeight = 3;
        int sectionIndex = 0;
        std::vector<kx::Vector3> bulletPos;
    };

    TextAsset section;  // the map to preview
    Record record;

    void GenerateLvl();
    // Buttons of the authoring screen that do nothing.
    void GenerateLvl1() {}
    void GenerateLvl2() {}
    void GenerateLvl3() {}
    void GenerateLvl4() {}
    void GenerateLvl(const std::vector<TextAsset>& /*resources*/, int /*number*/) {}
};

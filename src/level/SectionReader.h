#pragma once
// An authoring aid: writes the text of its section resource to the information log whenever it
// becomes active.
#include "engine/core/Component.h"
#include "level/TextAsset.h"

class SectionReader : public kx::Cloneable<SectionReader> {
public:
    TextAsset section;

protected:
    void OnEnable() override;
};

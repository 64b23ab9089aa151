#pragma once
// A named text resource: a section map or a whole-level map. The name is the resource name
// (for section maps "<prefix>_<group>_<number>"), not a file path.
#include <string>

struct TextAsset {
    std::string name;
    std::string text;
};

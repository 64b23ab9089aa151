#pragma once
// The decorations put up in front of the shaft walls.
#include <string>
#include <vector>

struct FrontSettings {
    int percent = 0;                          // chance, 0..100, that a decoration goes up with each new wall piece
    std::vector<std::string> frontTemplates;  // template names; the streamer pools five copies of each
};

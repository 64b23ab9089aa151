#pragma once
// A group of UIAnimController moves that play together: by themselves when the controller
// starts (`autoPlay`), or when their `tag` is played.
#include <vector>

#include "ui/AnimNodeTag.h"
#include "ui/UINode.h"

struct AnimNode {
    std::vector<UINode> nodes;
    bool autoPlay = false;
    AnimNodeTag tag = AnimNodeTag::Udefined;
};

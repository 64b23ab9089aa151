#pragma once
// Slides groups of interface elements into place. At Start every group with autoPlay plays;
// PlayTag(tag) plays every group with that tag, autoPlay or not. Playing a group starts one
// anchored-position tween per node, in order (UINode.h, AnimType.h), without snapping.
//
// Playing a node again while its previous move still runs first finishes that move (the element
// jumps to its end), so a FromOffset node always comes back to its rest position and AddOffset
// moves add up exactly. A node without an element is logged and skipped.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "ui/AnimNode.h"
#include "ui/AnimNodeTag.h"
#include "ui/AnimType.h"

class UIAnimController : public kx::Component {
public:
    using AnimNodeTag = ::AnimNodeTag;
    using AnimType = ::AnimType;

    std::vector<AnimNode> AnimNodes;
    // Working value: the target of the last move started.
    kx::Vector2 nodeNewPos{0, 0};

    void PlayTag(AnimNodeTag tag);
    // Plays one group (index into AnimNodes); out of range is logged and ignored.
    void PlayGroup(int index);

protected:
    void Start() override;

private:
    void Play(AnimNode& group, int groupIndex);
    void Move(UINode& node, int groupIndex, int nodeIndex);
};

/*
 * Starts anchored-position tweens for groups of interface elements. Start, PlayTag and PlayGroup
 * choose the groups, Play walks a group's nodes, and Move works out each target. The indices
 * passed down serve only the log messages.
 */
#include "ui/UIAnimController.h"

#include <string>

#include "engine/core/Logger.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTween.h"

void UIAnimController::Start() {
    for (std::size_t i = 0; i < AnimNodes.size(); ++i)
        if (AnimNodes[i].autoPlay) Play(AnimNodes[i], static_cast<int>(i));
}

void UIAnimController::PlayTag(AnimNodeTag tag) {
    for (std::size_t i = 0; i < AnimNodes.size(); ++i)
        if (AnimNodes[i].tag == tag) Play(AnimNodes[i], static_cast<int>(i));
}

void UIAnimController::PlayGroup(int index) {
    if (index < 0 || index >= static_cast<int>(AnimNodes.size())) {
        kx::Logger::Warning("UIAnimController: no group " + std::to_string(index) + " on " + gameObject().name());
        return;
    }
    Play(AnimNodes[static_cast<std::size_t>(index)], index);
}

void UIAnimController::Play(AnimNode& group, int groupIndex) {
    for (std::size_t i = 0; i < group.nodes.size(); ++i) Move(group.nodes[i], groupIndex, static_cast<int>(i));
}

void UIAnimController::Move(UINode& n, int groupIndex, int nodeIndex) {
    if (n.node == nullptr) {
        kx::Logger::Error("UIAnimController: node " + std::to_string(nodeIndex) + " of group " +
                          std::to_string(groupIndex) + " on " + gameObject().name() + " has no element");
        return;
    }
    // Must come before the position is read. An AddOffset of 100 replayed halfway from 0 jumps to
    // 100 and then aims for 200; read mid-move it would aim for 150.
    n.move.Kill(true);
    const kx::Vector2 current = n.node->anchoredPosition();
    switch (n.type) {
        case AnimType::AddOffset:
            nodeNewPos = current + n.offsetPos;
            break;
        case AnimType::ToOffset:
            nodeNewPos = n.offsetPos;
            break;
        case AnimType::FromOffset:
            // The current place becomes the target and the element jumps away at once, so it waits
            // at the offset during any delay.
            nodeNewPos = current;
            n.node->SetAnchoredPosition(current + n.offsetPos);
            break;
        // The earlier move has already been finished by now; no new one starts.
        default:
            kx::Logger::Error("UIAnimController: node " + std::to_string(nodeIndex) + " of group " +
                              std::to_string(groupIndex) + " has an unknown move type");
            return;
    }
    n.move = kx::UiTween::AnchorPos(*n.node, nodeNewPos, n.speed).SetEase(n.ease).SetDelay(n.delay);
}

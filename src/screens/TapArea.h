#pragma once
// A touch area that answers in the frame the finger goes down (not on lift, as a Button does),
// with no press animation: it works the same at any time scale, slow motion included. Needs a
// raycast-target Graphic on its object (a fully transparent Image does). onTap is raised once per
// finger that goes down on it while the component is enabled and its object active.
#include <functional>

#include "engine/core/Component.h"
#include "engine/ui/IPointerDownHandler.h"

class TapArea : public kx::Component, public kx::IPointerDownHandler {
public:
    std::function<void()> onTap;
    int taps() const { return taps_; }

    void OnPointerDown(const kx::PointerEventData& data) override;

private:
    int taps_ = 0;
};

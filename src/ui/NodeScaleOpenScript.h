#pragma once
// Makes a panel grow into view each time it is shown: its scale is set to `openScale` and tweened
// uniformly to 1 over `openSpeed` seconds with an out-back ease. Showing it again mid-growth
// starts the growth over.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Tweener.h"

class NodeScaleOpenScript : public kx::Component {
public:
    kx::Vector3 openScale{0.9f, 0.9f, 0.9f};
    float openSpeed = 0.2f;  // seconds

protected:
    void OnEnable() override;

private:
    kx::Tweener open_;
};

#pragma once
// Switches a screen between two recorded layouts when it starts: the tall one on screens narrower
// than 1:2 (the main camera's width / height below 0.5; exactly 0.5 is ordinary), else the
// ordinary one. With `scaleCanvas`, tall screens also make every canvas in `canvasScalers` fit
// its width (match 0) and ordinary ones its height (match 1).
// Without a main camera the game viewport's proportions decide.
#include <vector>

#include "engine/core/Component.h"
#include "ui/iPhoneXFixObjects.h"

namespace kx {
class Canvas;
}  // namespace kx

class iPhoneXFix : public kx::Component {
public:
    static constexpr float kTallAspect = 0.5f;  // width / height below this is a tall screen

    std::vector<iPhoneXFixObjects> objects;
    std::vector<kx::Canvas*> canvasScalers;
    bool scaleCanvas = false;
    // Set at Start on a tall screen.
    bool isPhoneX = false;

    static bool IsTall(float aspect) { return aspect < kTallAspect; }
    // The aspect Start tests: the main camera's, or the game viewport's without one.
    static float ScreenAspect();

    // Design-time helpers: forget the elements and canvases; record every element's current
    // anchored position as its ordinary or tall position.
    void ClearData();
    void SaveForNormal();
    void SaveForIphoneX();
    // Apply one layout (and the canvas match), without testing the aspect or changing isPhoneX.
    void ShowForNormal();
    void ShowForIphoneX();

protected:
    void Start() override;
};

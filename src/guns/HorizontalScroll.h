#pragma once
// The gun carousel's strip: the sixteen models side by side, dragged with a soft lag (the strip
// covers a fraction of the remaining distance each frame), pulled less and less past both ends,
// settling on the nearest gun when the finger lifts; arrows, gamepad shoulders / D-pad and the
// keyboard arrows step one gun. The gun in front is a child of the carousel object itself, large
// and in full colour; the others stay on the strip, small and dimmed.
//
// Units: strip units are the local units of the carousel object (the builder scales it into the
// world). Finger pixels become strip units through scrollCoeff and the canvas scale. The current
// gun is named by its negated index (locationIndex 0 is gun 0, -3 is gun 3). The smoothing is a
// per-frame step, not scaled by frame time.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace kx {
class Canvas;
class GameObject;
class Image;
class Material;
class Transform;
}  // namespace kx

class DataManager;
class GunScrollScript;
class GunUIController;
class UIButton;
struct Guns;

class HorizontalScroll : public kx::Component {
public:
    enum class ScrollState { Idle = 0, Dragging = 1, Scrolling = 2, Aligning = 3 };

    GunUIController* gunUIController = nullptr;
    kx::Canvas* mainCanvas = nullptr;
    kx::Transform* mainNode = nullptr;  // its children are the models, in gun order
    float maxBounce = 120;
    int horizontalOffset = 250;
    int nodeYPos = 0;
    float gunScaleSpeed = 0.1f;
    float scrollCoeff = 100;
    Guns* gunsSO = nullptr;
    kx::Color mainColorOff{0.55f, 0.55f, 0.7f, 1}, toonColorOff{0.45f, 0.45f, 0.6f, 1};
    UIButton *leftArrowBtn = nullptr, *rightArrowBtn = nullptr;
    kx::Image *leftArrow = nullptr, *rightArrow = nullptr;
    kx::Color normalBtnColor{1.0f}, offBtnColor{1, 1, 1, 0.35f};
    std::vector<kx::Transform*> circlesL, circlesR;

    // Pointer handlers of the gun screen (positions in pixels).
    void ScrollTouched(kx::Vector2 position);
    void NextItem();
    void PrevItem();
    void ClickedGun(kx::Vector2 position);
    void RotateGun(kx::Vector2 position);
    void StopDruggingGun();
    void ResetScroll();

    // The index the strip names at `x` (nearest gun, clamped to the strip).
    static int IndexAt(float x, int horizontalOffset, int gunCount);
    // A drag step `d` at `x`, weakened past either end; the pull stops at maxBounce.
    static float Pulled(float x, float d, float minOffset, float maxOffset, float maxBounce);

    ScrollState scrollState = ScrollState::Idle;
    int locationIndex = 0, curLocationIndex = 0, curPrevLocationIndex = 0;
    kx::Vector3 nodePointPos{0, 0, 0};
    float speedBounce = 0;
    float minOffset = 0, maxOffset = 0;
    float deltaOffset = 1;
    int currentGun() const { return -locationIndex; }
    const std::vector<GunScrollScript*>& models() const { return gunsRot; }

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    void Opened();
    void SwitchGun();
    void ChangeGun(int from, int to);
    void UpdateArrows();
    void Move(float d);
    void Tint(int gun, bool current);
    int StartGun() const;

    static constexpr float sbd = 0.6f, sba = 0.2f;
    DataManager* dm = nullptr;
    kx::Vector2 lastTouchPos{0, 0}, curTouchPos{0, 0};
    std::vector<kx::GameObject*> guns;
    std::vector<kx::Vector3> gunsPos;
    std::vector<GunScrollScript*> gunsRot;
    std::vector<std::shared_ptr<kx::Material>> mats_;  // each model's own, by gun
    bool started_ = false;
};

#pragma once
// The cover that hides every scene change: a full-screen element on a canvas of its own that
// draws above every other canvas and survives scene loads. Its material's float "_Close" is 0
// when open (see-through) and 1 when closed; while the cover stands at (0, 0) it catches every
// touch, parked open at `openPos` (off screen) it catches none.
//
// Each operation first places the cover and stops every tween on the material, so the last call
// wins and a tween carries on from the value reached. Tweens run 0.5 s of scaled time.
// instance() is the first cover that woke (a later one leaves it alone and is not kept across
// loads); null once it is gone. Main thread only.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace kx {
class Material;
class RectTransform;
}  // namespace kx

class GlobalSplash : public kx::Component {
public:
    static constexpr float kTweenSeconds = 0.5f;
    // Above every canvas of the game.
    static constexpr int kSortingOrder = 30000;

    static GlobalSplash* instance() { return instance_; }

    // --- Configured.
    std::shared_ptr<kx::Material> mat;
    kx::RectTransform* splash = nullptr;
    kx::Vector3 openPos{-3000, 0, 0};

    ~GlobalSplash() override;

    void OpenSplash();
    void CloseSplash();
    void JustClose();
    void JustOpen();

    float closeValue() const;

protected:
    void Awake() override;

private:
    void Place(kx::Vector2 position);
    static void HookReset();
    static inline GlobalSplash* instance_ = nullptr;
};

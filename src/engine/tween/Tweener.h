#pragma once
// A handle to one tween, returned by every kx::Tween function (Tween.h). Cheap to copy; copies
// refer to the same tween. The builder calls return the handle they are called on, so keep the
// result by value: `Tweener t = Tween::To(...).SetDelay(1);` (a reference would dangle).
// Every call on a dead tween does nothing, and its queries read as inactive. The methods are
// implemented with the storage, in TweenManager.cpp.
#include <cstdint>

#include "engine/tween/Ease.h"
#include "engine/tween/InlineFunction.h"

namespace kx {

// Captures must fit inline: a larger one fails to compile (capture a pointer instead).
using TweenCallback = InlineFunction<void(), 48>;

class Tweener {
public:
    Tweener() = default;  // refers to no tween

    // Default OutQuad (shakes and punches: Linear, their envelope is built in). The one-argument
    // form uses the curve's default overshoot (Back) or amplitude (Elastic); `period` only matters
    // to Elastic curves (0: the curve's default).
    Tweener& SetEase(Ease ease);
    Tweener& SetEase(Ease ease, float overshootOrAmplitude, float period = 0.0f);
    // Seconds to wait before starting (in the tween's own clock). Negative reads as 0.
    Tweener& SetDelay(float seconds);
    // Runs once, after the final value is applied and the tween is dead; not run when killed
    // without completion or when the target dies. May create or kill any tweens.
    Tweener& OnComplete(TweenCallback callback);
    // true: advance by unscaled frame time, so the tween runs while Time::timeScale is 0.
    Tweener& SetUpdate(bool realTime);
    // The end value becomes an offset from the start value (for paths: every waypoint). Ignored by
    // LocalRotateAdd, shakes and punches, which are relative already.
    Tweener& SetRelative(bool relative = true);
    // Rounds every value written to whole numbers (degrees for rotations).
    Tweener& SetSnapping(bool snapping = true);
    Tweener& Pause();
    Tweener& Play();

    // Alive: waiting for its delay, paused or running.
    bool IsActive() const;
    // Alive and not paused.
    bool IsPlaying() const;
    // Seconds played since the start, not counting the delay; 0 once the tween is dead.
    float Elapsed() const;
    float Duration() const;
    // Kills the tween. With `complete` it first jumps to its end value (starting it at once if its
    // delay has not run out) and fires OnComplete. Does nothing to a dead tween.
    void Kill(bool complete = false);

    bool operator==(const Tweener&) const = default;

private:
    friend class TweenManager;
    Tweener(std::uint32_t index, std::uint32_t generation) : index_(index), generation_(generation) {}
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;  // 0: no tween
};

}  // namespace kx

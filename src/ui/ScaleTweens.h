#pragma once
// The shrink-and-spring scale tweens of a list of graphics, one slot per graphic index. Starting a
// scale tween for a graphic first ends the one it started before, so a release replaces a press
// that is still running instead of fighting it, while other tweens of the graphic (a shake, a
// slide) go on. Scales are uniform factors, durations seconds of scaled time.
// Slots grow to the highest index used (Reserve sizes them up front); nothing is allocated once
// they have.
#include <cstddef>
#include <vector>

#include "engine/tween/Ease.h"
#include "engine/tween/Tweener.h"

namespace kx {
class Transform;
}  // namespace kx

class ScaleTweens {
public:
    // Ends graphic `index`'s running scale tween and tweens its scale uniformly to `scale`.
    // `amplitude` > 0 sets the overshoot (Back) or amplitude (Elastic) of the ease.
    void To(std::size_t index, kx::Transform& graphic, float scale, float duration, kx::Ease ease,
            float amplitude = 0.0f);
    void Reserve(std::size_t count) {
        if (tweens_.size() < count) tweens_.resize(count);
    }
    // Ends one graphic's running scale tween (where it is).
    void Stop(std::size_t index);
    void StopAll();

private:
    std::vector<kx::Tweener> tweens_;
};

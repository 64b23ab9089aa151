/*
 * Advances a frame deadline one period at a time and returns the time left until it.
 */
#include "engine/window/FramePacer.h"

namespace kx {

void FramePacer::SetTarget(int targetFrameRate) {
    target_ = targetFrameRate > 0 ? targetFrameRate : 0;
    period_ = target_ > 0 ? 1.0 / target_ : 0.0;
}

double FramePacer::WaitAfterFrame(double now) {
    if (period_ <= 0) return 0;
    // Without Start, the first frame counts as begun one period ago, so its deadline is now and
    // the wait is 0.
    if (!started_) Start(now - period_);
    next_ += period_;
    if (now > next_ + period_) next_ = now;  // far behind: start over from now
    const double wait = next_ - now;
    return wait > 0 ? wait : 0;
}

}  // namespace kx

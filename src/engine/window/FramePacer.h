#pragma once
// Holds a frame rate by telling the loop how long to sleep after each frame. It keeps a schedule
// of frame deadlines (so millisecond sleeps do not drift); a frame that overruns by more than a
// whole period restarts the schedule instead of rushing to catch up. Times in seconds.

namespace kx {

class FramePacer {
public:
    // targetFrameRate <= 0: no pacing (every wait is 0).
    explicit FramePacer(int targetFrameRate = 60) { SetTarget(targetFrameRate); }
    void SetTarget(int targetFrameRate);
    int target() const { return target_; }

    // The time the first frame starts.
    void Start(double now) {
        next_ = now;
        started_ = true;
    }
    // At the end of a frame: seconds to wait before the next one starts (>= 0).
    double WaitAfterFrame(double now);

private:
    int target_ = 0;
    double period_ = 0;
    double next_ = 0;
    bool started_ = false;
};

}  // namespace kx

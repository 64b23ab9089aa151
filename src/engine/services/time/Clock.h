#pragma once
// Wall-clock time for game rules that follow the calendar (daily rewards, local midnight).
// Code takes an IClock& so tests can drive it with FakeClock.
#include <atomic>
#include <cstdint>

namespace kx {

class IClock {
public:
    virtual ~IClock() = default;
    // Milliseconds since 1970-01-01 UTC.
    virtual std::int64_t UtcNowMillis() = 0;
    // Local time minus UTC in seconds, now (+3600 in Paris in winter, -18000 in New York); it
    // changes across daylight saving, so ask again rather than keep it.
    virtual std::int64_t LocalOffsetSeconds() = 0;
};

// The machine's clock and time zone. The time can jump (the player changes it, NTP steps it).
class SystemClock final : public IClock {
public:
    std::int64_t UtcNowMillis() override;
    std::int64_t LocalOffsetSeconds() override;
};

// Time that moves only when a test says so. Safe to set from one thread and read from another.
class FakeClock final : public IClock {
public:
    explicit FakeClock(std::int64_t utcMillis = 0, std::int64_t offsetSeconds = 0)
        : utcMillis_(utcMillis), offsetSeconds_(offsetSeconds) {}

    std::int64_t UtcNowMillis() override { return utcMillis_.load(); }
    std::int64_t LocalOffsetSeconds() override { return offsetSeconds_.load(); }

    void SetUtcMillis(std::int64_t millis) { utcMillis_.store(millis); }
    void AdvanceMillis(std::int64_t millis) { utcMillis_.fetch_add(millis); }
    void SetLocalOffsetSeconds(std::int64_t seconds) { offsetSeconds_.store(seconds); }

private:
    std::atomic<std::int64_t> utcMillis_;
    std::atomic<std::int64_t> offsetSeconds_;
};

}  // namespace kx

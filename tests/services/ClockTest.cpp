/*
 * Checks the system clock against the C library: the time in milliseconds, and the local offset
 * while the TZ variable changes.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "engine/services/time/Clock.h"

namespace kx {
namespace {

TEST(SystemClock, CountsMillisecondsSinceTheUnixEpoch) {
    SystemClock clock;
    std::int64_t before = static_cast<std::int64_t>(std::time(nullptr)) * 1000;
    std::int64_t now = clock.UtcNowMillis();
    // std::time drops the fraction, so a second is added: at 12.7 s it gives 12, and 12700 must
    // lie between 12000 and 13000.
    std::int64_t after = (static_cast<std::int64_t>(std::time(nullptr)) + 1) * 1000;
    EXPECT_GE(now, before);
    EXPECT_LE(now, after);
}

// Sets TZ for one scope and puts the old one back.
class ZoneScope {
public:
    explicit ZoneScope(const char* zone) {
        // Copied, because setenv may invalidate the pointer; an empty optional means TZ was not
        // set.
        if (const char* old = std::getenv("TZ")) old_ = old;
        ::setenv("TZ", zone, 1);
    }
    ~ZoneScope() {
        if (old_)
            ::setenv("TZ", old_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    std::optional<std::string> old_;
};

TEST(SystemClock, LocalOffsetIsLocalMinusUtcAndFollowsZoneChanges) {
    const std::pair<const char*, std::int64_t> zones[] = {
        {"UTC0", 0},
        {"<+0530>-5:30", 19800},  // POSIX signs are inverted: this is UTC+5:30
        {"<-03>3", -10800},
        {"<+1345>-13:45", 49500},
    };
    SystemClock clock;
    for (const auto& [zone, offset] : zones) {
        // Restores TZ at the end of each pass. Expected offsets are plain hours: 5.5 * 3600 =
        // 19800.
        ZoneScope scope(zone);
        EXPECT_EQ(clock.LocalOffsetSeconds(), offset) << zone;
    }
}

}  // namespace
}  // namespace kx

#include "engine/services/time/Clock.h"

#include <chrono>
#include <ctime>

namespace kx {

std::int64_t SystemClock::UtcNowMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::int64_t SystemClock::LocalOffsetSeconds() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // glibc's localtime_r reads the zone only once; tzset picks up a change (the player travels).
    // localtime_r, not localtime: the latter shares one buffer across threads.
    tzset();
    if (!localtime_r(&now, &local)) return 0;
    return local.tm_gmtoff;
}

}  // namespace kx

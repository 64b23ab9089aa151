/*
 * Each conversion is brought to whole Unix seconds plus a 32-bit fraction, which RoundToSecond
 * then rounds; the forms returning int check the range afterwards, since rounding can push a value
 * over the limit.
 */
#include "profile/TimeNtpConversion.h"

#include <cmath>
#include <limits>

#include "engine/services/time/NtpClient.h"

namespace CV {
namespace {

// Unix seconds `whole` plus `fraction` / 2^32: the fraction's whole milliseconds (rounded down)
// decide, and exactly 500 goes to the even second.
std::int64_t RoundToSecond(std::int64_t whole, std::uint32_t fraction) {
    // Widened to 64 bits for the product. Fraction 0x80000000 gives exactly 500, so second 7
    // becomes 8 while 8 stays 8.
    const auto millis = static_cast<std::int64_t>((std::uint64_t{fraction} * 1000) >> 32);
    if (millis > 500 || (millis == 500 && (whole & 1))) return whole + 1;
    return whole;
}

}  // namespace

std::int64_t TimeNtpConversion::NtpToUnixSeconds(std::uint32_t seconds, std::uint32_t fraction) {
    std::int64_t s = seconds;
    if (!(seconds & 0x80000000u)) s += std::int64_t{1} << 32;
    return RoundToSecond(s - kx::NtpClient::kUnixEpochInNtpSeconds, fraction);
}

std::optional<int> TimeNtpConversion::NtpToUnixSeconds32(std::uint32_t seconds, std::uint32_t fraction) {
    const std::int64_t t = NtpToUnixSeconds(seconds, fraction);
    if (t < std::numeric_limits<int>::min() || t > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(t);
}

std::optional<int> TimeNtpConversion::UnixSecondsFromQuery(double unixSeconds) {
    // Checked before the casts below, because converting a double outside the integer's range is
    // undefined.
    if (!std::isfinite(unixSeconds) || std::fabs(unixSeconds) > 1e12) return std::nullopt;
    double whole = std::floor(unixSeconds);
    double scaled = std::round((unixSeconds - whole) * 4294967296.0);
    // A fraction just under 1 can round up to 2^32, which does not fit 32 bits, so it carries into
    // the seconds.
    if (scaled >= 4294967296.0) {
        whole += 1;
        scaled = 0;
    }
    const std::int64_t t = RoundToSecond(static_cast<std::int64_t>(whole), static_cast<std::uint32_t>(scaled));
    if (t < std::numeric_limits<int>::min() || t > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(t);
}

}  // namespace CV

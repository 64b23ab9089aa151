#pragma once
// The trusted time service's reading of a time server's transmit time: milliseconds since
// 1900-01-01 UTC (seconds * 1000 + fraction * 1000 / 2^32, rounded down), then the nearest Unix
// second, an exact half going to the even second.
#include <cstdint>
#include <optional>

namespace CV {

class TimeNtpConversion {
public:
    TimeNtpConversion() = delete;

    // From the raw timestamp. Seconds with the top bit clear are read as the era that starts in
    // 2036, as kx::NtpClient reads them.
    static std::int64_t NtpToUnixSeconds(std::uint32_t seconds, std::uint32_t fraction);
    // The same, empty when it does not fit a 32-bit Unix time (past 2038).
    static std::optional<int> NtpToUnixSeconds32(std::uint32_t seconds, std::uint32_t fraction);
    // From what kx::NtpClient::Query returns (Unix seconds plus the fraction). Empty for a value
    // that is not finite or does not fit a 32-bit Unix time. Trap: the double keeps the fraction
    // to about 2^-22 s, so a fraction within a quarter microsecond of a rounding boundary (an exact
    // 500 or 501 ms) may round as its neighbour does.
    static std::optional<int> UnixSecondsFromQuery(double unixSeconds);
};

}  // namespace CV

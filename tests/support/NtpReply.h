#pragma once
// 48-byte NTP server replies for tests of the time client and the time service.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace ntptest {

using Bytes = std::vector<std::uint8_t>;

// 2024-01-01T00:00:00Z as NTP seconds.
inline constexpr std::uint32_t kNtpNewYear = 3913056000u;

// `first` packs leap indicator, version and mode; the transmit time is seconds and a 2^-32 fraction.
inline Bytes Reply(std::uint8_t first, std::uint8_t stratum, std::uint32_t seconds, std::uint32_t fraction) {
    Bytes b(48, 0);
    b[0] = first;
    b[1] = stratum;
    for (int i = 0; i < 4; ++i) {
        b[40 + i] = static_cast<std::uint8_t>(seconds >> (24 - 8 * i));
        b[44 + i] = static_cast<std::uint8_t>(fraction >> (24 - 8 * i));
    }
    return b;
}

// `reply` as a server sends it back to `request`: the originate timestamp (bytes 24..31) echoes
// the request's transmit timestamp (bytes 40..47).
inline Bytes Answer(const Bytes& request, Bytes reply) {
    if (request.size() >= 48 && reply.size() >= 32)
        std::copy(request.begin() + 40, request.begin() + 48, reply.begin() + 24);
    return reply;
}

// LI 0, version 4, mode 4 (server), stratum 2.
inline Bytes Good(std::uint32_t seconds, std::uint32_t fraction = 0) { return Reply(0x24, 2, seconds, fraction); }

}  // namespace ntptest

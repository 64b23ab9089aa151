#pragma once
// A one-shot SNTP client (RFC 4330) over UDP: asks one server for its time and returns the
// server's transmit timestamp as is (no round-trip correction, so it may lag by up to half the
// round trip). Blocking: name resolution takes as long as the system resolver needs on top of
// the timeout, so call it off the frame thread.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kx {

class NtpClient {
public:
    struct Endpoint {
        std::string host;  // name or address, without brackets
        std::uint16_t port = 123;
        bool operator==(const Endpoint&) const = default;
    };

    // "host", "host:port", "1.2.3.4:123", "[::1]:123", "[::1]", or a bare IPv6 address "::1"
    // (then no port can be given). Empty for an empty host, a port outside 1..65535 or an
    // unclosed bracket.
    static std::optional<Endpoint> ParseEndpoint(std::string_view hostWithOptionalPort);

    // An NTP timestamp as sent: seconds since 1900 (either era) and a 2^-32 s fraction.
    struct Timestamp {
        std::uint32_t seconds = 0;
        std::uint32_t fraction = 0;
        bool operator==(const Timestamp&) const = default;
    };

    // The server's transmit timestamp. The request carries a random transmit time (from the OS,
    // not the game's seeded generator) and only a reply of 48 bytes or more whose originate time
    // echoes it counts: other datagrams (a forger guessing the port, a stale answer) are passed
    // over while the timeout lasts. Empty, with one warning line, on any failure: resolution,
    // send, no answering reply within `timeout`, or an answer not in server mode, from an
    // unsynchronised or kiss-of-death server, or with a zero timestamp (these end it at once).
    // The timeout covers waiting for the reply, not name resolution.
    std::optional<Timestamp> QueryTimestamp(std::string_view hostWithOptionalPort,
                                            std::chrono::milliseconds timeout = std::chrono::milliseconds(200)) const;
    // QueryTimestamp as Unix seconds with the fraction. Trap: the double keeps the fraction to
    // about 2^-22 s, so rounding it to a second can go the wrong way next to a boundary; the
    // exact form is QueryTimestamp.
    std::optional<double> Query(std::string_view hostWithOptionalPort,
                                std::chrono::milliseconds timeout = std::chrono::milliseconds(200)) const;

    // An NTP timestamp (seconds since 1900, 32-bit binary fraction) as Unix milliseconds, the
    // fraction's milliseconds rounded half to even. Seconds with the top bit clear are read as
    // the era that starts in 2036, as RFC 4330 advises, so the count keeps going past 2036-02-07.
    // Empty for the all-zero timestamp, which servers send when they have no time.
    static std::optional<std::int64_t> ToUnixMillisHalfEven(std::uint32_t seconds, std::uint32_t fraction);

    // Seconds from 1900-01-01 to 1970-01-01.
    static constexpr std::int64_t kUnixEpochInNtpSeconds = 2208988800;
};

}  // namespace kx

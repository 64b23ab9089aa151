#include "engine/services/time/NtpClient.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <memory>
#include <random>
#include <system_error>

#include "engine/core/Logger.h"

namespace kx {
namespace {

constexpr std::size_t kPacketSize = 48;
constexpr int kModeServer = 4;
constexpr int kLeapAlarm = 3;  // leap indicator 3: the server's clock is not synchronised

std::optional<std::uint16_t> ParsePort(std::string_view text) {
    unsigned value = 0;
    if (text.empty() || text.size() > 5) return std::nullopt;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 1 || value > 65535) return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

// Seconds since 1900 for either era: a clear top bit means the era after 2036-02-07.
std::int64_t ExtendedSeconds(std::uint32_t seconds) {
    std::int64_t s = seconds;
    return (seconds & 0x80000000u) ? s : s + (std::int64_t{1} << 32);
}

std::uint32_t ReadBigEndian32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

std::string ErrnoText(int error) { return std::error_code(error, std::generic_category()).message(); }

struct Socket {
    int fd = -1;
    ~Socket() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

std::optional<NtpClient::Endpoint> NtpClient::ParseEndpoint(std::string_view text) {
    Endpoint out;
    if (!text.empty() && text.front() == '[') {
        auto close = text.find(']');
        if (close == std::string_view::npos || close == 1) return std::nullopt;
        out.host = std::string(text.substr(1, close - 1));
        std::string_view rest = text.substr(close + 1);
        if (rest.empty()) return out;
        if (rest.front() != ':') return std::nullopt;
        auto port = ParsePort(rest.substr(1));
        if (!port) return std::nullopt;
        out.port = *port;
        return out;
    }
    auto colon = text.find(':');
    if (colon != std::string_view::npos && text.find(':', colon + 1) == std::string_view::npos) {
        auto port = ParsePort(text.substr(colon + 1));
        if (!port) return std::nullopt;
        out.port = *port;
        text = text.substr(0, colon);
    }
    // Two colons or more: a bare IPv6 address, which cannot carry a port.
    if (text.empty()) return std::nullopt;
    out.host = std::string(text);
    return out;
}

std::optional<std::int64_t> NtpClient::ToUnixMillisHalfEven(std::uint32_t seconds, std::uint32_t fraction) {
    if (seconds == 0 && fraction == 0) return std::nullopt;
    // fraction * 1000 / 2^32: the top bits are whole milliseconds, the low 32 bits what is left.
    std::uint64_t scaled = std::uint64_t{fraction} * 1000;
    auto millis = static_cast<std::int64_t>(scaled >> 32);
    std::uint64_t rest = scaled & 0xffffffffu;
    constexpr std::uint64_t kHalf = 0x80000000u;
    if (rest > kHalf || (rest == kHalf && (millis & 1))) ++millis;
    return (ExtendedSeconds(seconds) - kUnixEpochInNtpSeconds) * 1000 + millis;
}

std::optional<double> NtpClient::Query(std::string_view hostWithOptionalPort, std::chrono::milliseconds timeout) const {
    const auto t = QueryTimestamp(hostWithOptionalPort, timeout);
    if (!t) return std::nullopt;
    return static_cast<double>(ExtendedSeconds(t->seconds) - kUnixEpochInNtpSeconds) + t->fraction / 4294967296.0;
}

std::optional<NtpClient::Timestamp> NtpClient::QueryTimestamp(std::string_view hostWithOptionalPort,
                                                              std::chrono::milliseconds timeout) const {
    std::string name(hostWithOptionalPort);
    auto fail = [&](const std::string& why) -> std::optional<Timestamp> {
        Logger::Warning("NtpClient: " + name + ": " + why);
        return std::nullopt;
    };

    auto endpoint = ParseEndpoint(hostWithOptionalPort);
    if (!endpoint) return fail("not a host, host:port or [address]:port");

    addrinfo hints{};  // family 0: IPv4 and IPv6 alike
    hints.ai_socktype = SOCK_DGRAM;
    hints.ai_protocol = IPPROTO_UDP;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    int rc = ::getaddrinfo(endpoint->host.c_str(), std::to_string(endpoint->port).c_str(), &hints, &found);
    if (rc != 0) return fail(std::string("cannot resolve: ") + ::gai_strerror(rc));
    std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> addresses(found, &::freeaddrinfo);

    // LI 0, version 3, mode 3 (client), and a transmit time nobody off the path can guess: the
    // server echoes it as the reply's originate time. The OS's generator, not the game's.
    std::uint8_t request[kPacketSize] = {0x1B};
    std::random_device random;
    for (std::size_t i = 40; i < kPacketSize; ++i) request[i] = static_cast<std::uint8_t>(random());

    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + timeout;
    std::uint8_t reply[512];
    std::optional<Timestamp> answer;
    std::string passedOver;
    std::string lastProblem = "no address to send to";

    // Why a datagram is not the answer to this request; empty when it is.
    auto notAnAnswer = [&](ssize_t size) -> std::string {
        if (static_cast<std::size_t>(size) < kPacketSize) return "short reply of " + std::to_string(size) + " bytes";
        if (std::memcmp(reply + 24, request + 40, 8) != 0) return "a reply that does not echo the request";
        return {};
    };
    // The answer read, or why it is refused.
    auto read = [&]() -> std::string {
        int mode = reply[0] & 0x7;
        if (mode != kModeServer) return "not a server reply (mode " + std::to_string(mode) + ")";
        if ((reply[0] >> 6) == kLeapAlarm) return "the server's clock is not synchronised";
        if (reply[1] == 0) return "the server refused (kiss-of-death)";
        Timestamp t{ReadBigEndian32(reply + 40), ReadBigEndian32(reply + 44)};
        if (t.seconds == 0 && t.fraction == 0) return "zero transmit timestamp";
        answer = t;
        return {};
    };

    // Addresses in resolver order. One that cannot be reached, or answers "port unreachable"
    // ("localhost" may give ::1 first while the server is on 127.0.0.1), passes to the next;
    // the timeout is one budget for all of them.
    for (addrinfo* a = addresses.get(); a && !answer; a = a->ai_next) {
        Socket socket;
        socket.fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        // Connected, so the kernel drops datagrams from anyone but this server's address.
        if (socket.fd < 0 || ::connect(socket.fd, a->ai_addr, a->ai_addrlen) != 0 ||
            ::send(socket.fd, request, sizeof request, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof request)) {
            lastProblem = "cannot send the request: " + ErrnoText(errno);
            continue;
        }
        for (;;) {
            auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0)
                return fail("no reply within " + std::to_string(timeout.count()) + " ms" +
                            (passedOver.empty() ? "" : " (passed over " + passedOver + ")"));
            pollfd p{socket.fd, POLLIN, 0};
            int ready = ::poll(&p, 1, static_cast<int>(left));
            if (ready < 0 && errno == EINTR) continue;
            if (ready < 0) return fail("waiting for the reply: " + ErrnoText(errno));
            if (ready == 0) continue;  // the deadline check above reports it
            ssize_t received = ::recv(socket.fd, reply, sizeof reply, MSG_DONTWAIT);
            if (received < 0) {
                if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) continue;
                lastProblem = "reading the reply: " + ErrnoText(errno);  // refused: nothing on that port
                break;
            }
            if (std::string why = notAnAnswer(received); !why.empty()) {
                passedOver = why;
                continue;
            }
            // The server's own answer: a refusal in it ends the query.
            if (std::string why = read(); !why.empty()) return fail(why);
            break;
        }
    }
    if (!answer) return fail(lastProblem);
    return answer;
}

}  // namespace kx

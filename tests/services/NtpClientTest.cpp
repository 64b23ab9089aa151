/*
 * Runs an NTP client against a small UDP server on the loopback, and checks its endpoint parsing
 * and timestamp conversion directly. In the network tests the server binds first, Serve starts a
 * thread that handles one request, and the query then runs on the test's own thread. The server
 * completes its prepared reply from the request, because the client accepts only a reply that
 * echoes its transmit time; forged datagrams go out unchanged. Failed queries are told apart by
 * the reason in the single line they log. The request bytes may be read only through Request,
 * which waits for the thread.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/core/Logger.h"
#include "engine/services/time/NtpClient.h"
#include "support/NtpReply.h"

namespace kx {
namespace {

using namespace std::chrono_literals;
using ntptest::Bytes;

// 2024-01-01T00:00:00Z.
constexpr std::uint32_t kNtpSeconds = ntptest::kNtpNewYear;
// The same moment in Unix time. NTP counts from 1900, which is 2,208,988,800 seconds more:
// 1,704,067,200 + 2,208,988,800 = 3,913,056,000.
constexpr std::int64_t kUnixMillis = 1704067200000;

using ntptest::Reply;
inline Bytes GoodReply(std::uint32_t seconds, std::uint32_t fraction) { return ntptest::Good(seconds, fraction); }

// A UDP socket on a loopback port chosen by the kernel. Serve() answers the first request with
// `reply` (nothing when empty) from a thread that gives up after two seconds; `forged` datagrams,
// sent as they are, go first.
class FakeNtpServer {
public:
    // Any failure leaves port_ at 0, which is what ok() tests, so a test must check ok() before it
    // uses the address.
    explicit FakeNtpServer(int family = AF_INET) : family_(family) {
        fd_ = ::socket(family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        // Large enough for both address families. It starts zeroed, and the port left at 0 asks
        // the kernel to pick a free one.
        sockaddr_storage address{};
        socklen_t length;
        if (family == AF_INET) {
            auto* in = reinterpret_cast<sockaddr_in*>(&address);
            in->sin_family = AF_INET;
            in->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            length = sizeof *in;
        } else {
            auto* in6 = reinterpret_cast<sockaddr_in6*>(&address);
            in6->sin6_family = AF_INET6;
            in6->sin6_addr = in6addr_loopback;
            length = sizeof *in6;
        }
        // After bind, getsockname overwrites the address with the real one, including the chosen
        // port. The length goes in as the size and comes back as the size used.
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        port_ = ntohs(family == AF_INET ? reinterpret_cast<sockaddr_in*>(&address)->sin_port
                                        : reinterpret_cast<sockaddr_in6*>(&address)->sin6_port);
    }
    ~FakeNtpServer() {
        // The thread uses fd_ and this object's members, so it must end before the socket is
        // closed and the members are destroyed.
        if (thread_.joinable()) thread_.join();
        if (fd_ >= 0) ::close(fd_);
    }

    bool ok() const { return port_ != 0; }
    std::uint16_t port() const { return port_; }
    std::string Address() const { return (family_ == AF_INET ? "127.0.0.1:" : "[::1]:") + std::to_string(port_); }
    // Frees the port, so that a test knows one where nothing listens. Setting fd_ to -1 keeps the
    // destructor from closing the number again, and no Serve thread may be running at this point.
    void Close() {
        ::close(fd_);
        fd_ = -1;
    }

    // Call it once per server: assigning to a thread that was not joined ends the program. The
    // socket is already bound, so a request that arrives before the thread polls waits in the
    // kernel's queue.
    void Serve(Bytes reply, std::vector<Bytes> forged = {}) {
        thread_ = std::thread([this, reply = std::move(reply), forged = std::move(forged)] {
            pollfd p{fd_, POLLIN, 0};
            // Without the limit, a client that sends nothing would leave the destructor waiting in
            // join for good.
            if (::poll(&p, 1, 2000) != 1) return;
            sockaddr_storage from{};
            socklen_t fromLength = sizeof from;
            std::uint8_t buffer[512];
            ssize_t n = ::recvfrom(fd_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
            if (n < 0) return;
            // Written without a lock. The join in Request orders this write before the test's
            // read.
            request_.assign(buffer, buffer + n);
            // These go out before the real answer, so the client has to pass over them to reach
            // it.
            for (const Bytes& f : forged)
                ::sendto(fd_, f.data(), f.size(), 0, reinterpret_cast<sockaddr*>(&from), fromLength);
            if (reply.empty()) return;
            // Fills in the prepared reply from the request, so that it carries the echo the client
            // looks for.
            const Bytes answer = ntptest::Answer(request_, reply);
            ::sendto(fd_, answer.data(), answer.size(), 0, reinterpret_cast<sockaddr*>(&from), fromLength);
        });
    }
    // The request as received; call after the query has returned.
    const Bytes& Request() {
        if (thread_.joinable()) thread_.join();
        return request_;
    }

private:
    int family_;
    int fd_ = -1;
    std::uint16_t port_ = 0;
    std::thread thread_;
    Bytes request_;
};

TEST(NtpClient, AsksAsAClientAndReturnsTheTransmitTime) {
    FakeNtpServer server;
    ASSERT_TRUE(server.ok());
    // The fraction counts in units of 1/2^32 second, so 0x80000000 is exactly half a second.
    server.Serve(GoodReply(kNtpSeconds, 0x80000000u));
    LogCapture log;
    auto time = NtpClient().Query(server.Address(), 2000ms);
    ASSERT_TRUE(time.has_value()) << testing::PrintToString(log.Texts());
    EXPECT_DOUBLE_EQ(*time, kUnixMillis / 1000.0 + 0.5);

    const Bytes request = server.Request();
    ASSERT_EQ(request.size(), 48u);
    // A request has 48 bytes. The first 40 are zero except for the first byte, and the last 8 hold
    // the transmit time, which is checked separately below.
    Bytes expected(40, 0);
    expected[0] = 0x1B;  // LI 0, version 3, mode 3
    EXPECT_EQ(Bytes(request.begin(), request.begin() + 40), expected);
    EXPECT_TRUE(log.Lines().empty());

    // The transmit time is a fresh random number for each request, for the reply to echo.
    FakeNtpServer again;
    ASSERT_TRUE(again.ok());
    again.Serve(GoodReply(kNtpSeconds, 0));
    ASSERT_TRUE(NtpClient().Query(again.Address(), 2000ms));
    // Compares only the last 8 bytes of two requests. They must differ from each other and must
    // not be all zero, or an empty field in a reply would pass as an echo.
    EXPECT_NE(Bytes(again.Request().begin() + 40, again.Request().end()), Bytes(request.begin() + 40, request.end()));
    EXPECT_NE(Bytes(request.begin() + 40, request.end()), Bytes(8, 0));
}

TEST(NtpClient, TakesOnlyAReplyThatEchoesTheRequest) {
    // Datagrams from the server's address that do not echo the request's transmit time: a forger
    // guessing the port, or a stale answer. They are passed over while the timeout lasts.
    Bytes guessed = GoodReply(kNtpSeconds + 86400, 0);
    // Bytes 24 to 31 are the originate timestamp, where a server repeats the client's transmit
    // time.
    for (int i = 24; i < 32; ++i) guessed[i] = 0x5A;
    Bytes shortOne = GoodReply(kNtpSeconds + 86400, 0);
    shortOne.resize(40);
    {
        FakeNtpServer server;
        ASSERT_TRUE(server.ok());
        // The client meets three wrong datagrams first: one whose echo was not filled in, one with
        // a guessed echo and one of only 40 bytes. None of them may end the query or leave a line
        // in the log.
        server.Serve(GoodReply(kNtpSeconds, 0), {GoodReply(kNtpSeconds + 86400, 0), guessed, shortOne});
        LogCapture log;
        EXPECT_EQ(NtpClient().Query(server.Address(), 2000ms), kUnixMillis / 1000.0);
        EXPECT_TRUE(log.Lines().empty()) << testing::PrintToString(log.Texts());
    }
    FakeNtpServer server;
    ASSERT_TRUE(server.ok());
    // No real answer follows, so the query lasts the full 300 ms and its warning has to mention
    // the failed echo.
    server.Serve({}, {guessed});
    LogCapture log;
    EXPECT_EQ(NtpClient().Query(server.Address(), 300ms), std::nullopt);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("no reply within 300 ms") && log.Contains("echo")) << log.Lines()[0].text;
}

TEST(NtpClient, GivesTheTransmitTimestampExactly) {
    FakeNtpServer server;
    ASSERT_TRUE(server.ok());
    // 0x7fffffff / 2^32 is about 0.49999999977. Near 1.7 billion seconds a double moves in steps
    // of about 0.00000024, so only the separate integer fields can hold this fraction.
    server.Serve(GoodReply(kNtpSeconds + 1, 0x7fffffffu));  // a double would round it to x.5
    auto time = NtpClient().QueryTimestamp(server.Address(), 2000ms);
    ASSERT_TRUE(time);
    EXPECT_EQ(time->seconds, kNtpSeconds + 1);
    EXPECT_EQ(time->fraction, 0x7fffffffu);
}

TEST(NtpClient, ReachesAServerByBracketedIpv6Literal) {
    FakeNtpServer server(AF_INET6);
    if (!server.ok()) GTEST_SKIP() << "no IPv6 loopback here";
    server.Serve(GoodReply(kNtpSeconds, 0));
    EXPECT_EQ(NtpClient().Query(server.Address(), 2000ms), kUnixMillis / 1000.0);
}

TEST(NtpClient, ReachesAServerByName) {
    // Where "localhost" lists ::1 before 127.0.0.1, this also shows that a refusal on one
    // address passes on to the next.
    FakeNtpServer server;
    ASSERT_TRUE(server.ok());
    server.Serve(GoodReply(kNtpSeconds, 0));
    EXPECT_EQ(NtpClient().Query("localhost:" + std::to_string(server.port()), 2000ms), kUnixMillis / 1000.0);
}

TEST(NtpClient, SilentServerTimesOutWithOneWarning) {
    // The socket exists, so the kernel queues the request and no refusal comes back. That is what
    // separates this case from a closed port.
    FakeNtpServer server;  // bound, never reads
    ASSERT_TRUE(server.ok());
    LogCapture log;
    EXPECT_EQ(NtpClient().Query(server.Address(), 50ms), std::nullopt);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
    EXPECT_TRUE(log.Contains("no reply within 50 ms")) << log.Lines()[0].text;
}

TEST(NtpClient, RejectsBadReplies) {
    // The server's own answer ends the query at once; a datagram too short to echo the request
    // is passed over, and its reason given when the timeout ends.
    struct Bad {
        const char* what;
        Bytes reply;
        const char* reason;
        // Only the short reply sets its own value: it makes the query run to the end of its
        // timeout, and 300 ms keeps that brief.
        std::chrono::milliseconds timeout = 2000ms;
    };
    Bytes shortReply = GoodReply(kNtpSeconds, 0);
    shortReply.resize(47);
    // The first byte holds two bits of leap indicator, three of version and three of mode. So 0x23
    // is 00 100 011, mode 3; 0x25 ends in 101, mode 5; 0xE4 is 11 100 100, a proper server mode 4
    // but with leap indicator 3. The second argument is the stratum, where 0 marks a
    // kiss-of-death.
    const Bad cases[] = {
        {"47 bytes", shortReply, "short reply of 47 bytes", 300ms},
        {"client mode echoed back", Reply(0x23, 2, kNtpSeconds, 0), "mode 3"},
        {"broadcast mode", Reply(0x25, 2, kNtpSeconds, 0), "mode 5"},
        {"zero transmit time", GoodReply(0, 0), "zero transmit"},
        {"unsynchronised (LI 3)", Reply(0xE4, 2, kNtpSeconds, 0), "not synchronised"},
        {"kiss-of-death (stratum 0)", Reply(0x24, 0, kNtpSeconds, 0), "kiss-of-death"},
    };
    for (const auto& c : cases) {
        FakeNtpServer server;
        ASSERT_TRUE(server.ok());
        server.Serve(c.reply);
        LogCapture log;
        EXPECT_EQ(NtpClient().Query(server.Address(), c.timeout), std::nullopt) << c.what;
        ASSERT_EQ(log.Lines().size(), 1u) << c.what;
        EXPECT_TRUE(log.Contains(c.reason)) << c.what << ": " << log.Lines()[0].text;
    }
}

TEST(NtpClient, FailsWithoutWaitingWhenNothingListensOrTheNameIsBad) {
    std::string closedPort;
    {
        FakeNtpServer server;
        ASSERT_TRUE(server.ok());
        closedPort = server.Address();
        // The address was noted before closing, so it names a port that was just free and now has
        // no socket. On the loopback the kernel answers such a request with a refusal.
        server.Close();
    }
    const std::pair<std::string, const char*> cases[] = {
        {closedPort, "refused"},
        {"127.0.0.1:70000", "not a host"},
        {"[::1", "not a host"},
        {"", "not a host"},
    };
    for (const auto& [target, reason] : cases) {
        LogCapture log;
        // A reason other than a time-out shows the long timeout was not waited out.
        EXPECT_EQ(NtpClient().Query(target, 10s), std::nullopt) << target;
        ASSERT_EQ(log.Lines().size(), 1u) << target;
        EXPECT_TRUE(log.Contains(reason)) << target << ": " << log.Lines()[0].text;
    }
}

TEST(NtpClient, ParsesEndpoints) {
    using E = NtpClient::Endpoint;
    // A missing port means 123. Several colons without brackets make the whole text an IPv6
    // address, so "2001:db8::5" has no port 5; an IPv6 address with a port needs brackets. A
    // written port must be all digits and lie between 1 and 65535.
    const std::pair<const char*, std::optional<E>> cases[] = {
        {"pool.example.org", E{"pool.example.org", 123}},
        {"pool.example.org:1234", E{"pool.example.org", 1234}},
        {"10.1.2.3:65535", E{"10.1.2.3", 65535}},
        {"[::1]:5000", E{"::1", 5000}},
        {"[fe80::1]", E{"fe80::1", 123}},
        {"::1", E{"::1", 123}},
        {"2001:db8::5", E{"2001:db8::5", 123}},
        {"", std::nullopt},
        {":123", std::nullopt},
        {"host:", std::nullopt},
        {"host:0", std::nullopt},
        {"host:65536", std::nullopt},
        {"host:12a", std::nullopt},
        {"host:-1", std::nullopt},
        {"[::1", std::nullopt},
        {"[]:123", std::nullopt},
        {"[::1]123", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        auto parsed = NtpClient::ParseEndpoint(text);
        EXPECT_EQ(parsed.has_value(), expected.has_value()) << text;
        // Both are checked first, because reading through an empty optional is undefined.
        if (parsed && expected) {
            EXPECT_EQ(parsed->host, expected->host) << text;
            EXPECT_EQ(parsed->port, expected->port) << text;
        }
    }
}

TEST(NtpClient, ConvertsTimestampsToUnixMillisRoundingHalfToEven) {
    struct Case {
        std::uint32_t seconds, fraction;
        std::optional<std::int64_t> millis;
        const char* why;
    };
    // Ties show the rounding: 2^28 / 2^32 is 1/16 s or 62.5 ms and goes down to the even 62, while
    // 3/16 s is 187.5 ms and goes up to the even 188. The 32-bit seconds wrap after 2^32, so a
    // small value belongs to era 1: 4,294,967,296 - 2,208,988,800 = 2,085,978,496 s. Seconds and
    // fraction both zero mean no time, so the first moment of era 1 needs a fraction of at least
    // 1.
    const Case cases[] = {
        {0, 0, std::nullopt, "all zero: the server has no time"},
        {2208988800u, 0, 0, "the Unix epoch"},
        {kNtpSeconds, 0, kUnixMillis, "2024-01-01"},
        {kNtpSeconds, 0x80000000u, kUnixMillis + 500, "half a second"},
        {kNtpSeconds, 1u << 28, kUnixMillis + 62, "62.5 ms exactly: down to even"},
        {kNtpSeconds, 3u << 28, kUnixMillis + 188, "187.5 ms exactly: up to even"},
        {kNtpSeconds, (1u << 28) + 1, kUnixMillis + 63, "just over 62.5 ms"},
        {kNtpSeconds, (1u << 28) - 1, kUnixMillis + 62, "just under 62.5 ms"},
        {kNtpSeconds, 0xFFFFFFFFu, kUnixMillis + 1000, "999.9999998 ms carries into the next second"},
        {0xFFFFFFFFu, 0, 2085978495000, "last second of era 0, 2036-02-07T06:28:15Z"},
        {0, 1, 2085978496000, "first moment of era 1"},
        {1, 0, 2085978497000, "era 1 keeps counting"},
    };
    for (const auto& c : cases) EXPECT_EQ(NtpClient::ToUnixMillisHalfEven(c.seconds, c.fraction), c.millis) << c.why;
}

}  // namespace
}  // namespace kx

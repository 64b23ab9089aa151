// The trusted time service's start-up against time servers on 127.0.0.1: what a reply does to the
// trusted time, which replies count as failures, the order hosts are asked in, and that the
// exchange never holds up a frame.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/cli/NtpCommand.h"
#include "engine/core/Logger.h"
#include "engine/services/config/RemoteConfig.h"
#include "engine/services/time/Clock.h"
#include "engine/store/ProtectedStore.h"
#include "profile/RSettings.h"
#include "profile/TimeManager.h"
#include "profile/TimeNtpConversion.h"
#include "support/EngineFixture.h"
#include "support/NtpReply.h"
#include "support/TempDir.h"

namespace {

using CV::TimeManager;
using ntptest::Bytes;

// Device clock of the tests: 2023-11-14T22:13:20Z.
constexpr std::int64_t kDeviceSeconds = 1700000000;
// 2024-01-01T00:00:00Z as NTP and as Unix seconds.
constexpr std::uint32_t kNtpNewYear = ntptest::kNtpNewYear;
constexpr int kUnixNewYear = 1704067200;

using ntptest::Good;
using ntptest::Reply;

// Counts requests across all servers of a test, so the order hosts were asked in shows.
std::atomic<int> gRequestSequence{0};

// A UDP time server on a loopback port the kernel picks. It answers every request with `reply`
// (nothing at all when empty), echoing the request's transmit time unless `echo` is off (a
// forger's guess). A held server keeps its first answer back until Release().
class FakeTimeServer {
public:
    explicit FakeTimeServer(Bytes reply, bool hold = false, bool echo = true)
        : reply_(std::move(reply)), held_(hold), echo_(echo) {
        fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), len) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            return;
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~FakeTimeServer() {
        stop_ = true;
        Release();
        if (thread_.joinable()) thread_.join();
        if (fd_ >= 0) ::close(fd_);
    }

    std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }
    int requests() const { return requests_; }
    // Position of this server's first request among all servers' (1 = asked first), 0 if never.
    int firstOrder() const { return firstOrder_; }
    Bytes firstRequest() const {
        std::lock_guard lock(mutex_);
        return firstRequest_;
    }
    // Waits (bounded) for the first request to arrive.
    bool WaitForRequest() const {
        for (int i = 0; i < 400 && requests_ == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return requests_ > 0;
    }
    void Release() {
        std::lock_guard lock(mutex_);
        held_ = false;
        released_.notify_all();
    }

private:
    void Serve() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 20) != 1) continue;
            sockaddr_storage from{};
            socklen_t fromLen = sizeof from;
            std::uint8_t buffer[512];
            const ssize_t n = ::recvfrom(fd_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromLen);
            if (n < 0) continue;
            {
                std::unique_lock lock(mutex_);
                if (requests_ == 0) {
                    firstRequest_.assign(buffer, buffer + n);
                    firstOrder_ = ++gRequestSequence;
                }
                ++requests_;
                released_.wait_for(lock, std::chrono::seconds(2), [this] { return !held_; });
            }
            if (reply_.empty()) continue;
            const Bytes answer = echo_ ? ntptest::Answer(Bytes(buffer, buffer + n), reply_) : reply_;
            ::sendto(fd_, answer.data(), answer.size(), 0, reinterpret_cast<sockaddr*>(&from), fromLen);
        }
    }

    Bytes reply_;
    int fd_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::atomic<int> firstOrder_{0};
    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool held_;
    bool echo_;
    Bytes firstRequest_;
    std::thread thread_;
};

// A port on which nothing listens: the client hears "port unreachable" at once.
std::string ClosedPort() {
    FakeTimeServer gone({});
    return gone.Address();
}

class TimeServiceTest : public EngineTest {
protected:
    TempDir dir;
    kx::FakeClock clock{kDeviceSeconds * 1000};
    std::unique_ptr<kx::ProtectedStore> store;
    kx::RemoteConfig remote;
    kx::LogCapture log;  // the client's warnings stay off the test output
    std::vector<TimeManager*> raised;
    kx::ListenerId listener = 0;

    void SetUp() override {
        EngineTest::SetUp();
        RSettings::Reset();
        store = kx::ProtectedStore::Open(dir / "protected.db", "test secret");
        ASSERT_NE(store, nullptr);
        listener = TimeManager::OnTimeManagerUpdated.Add([this](TimeManager* tm) { raised.push_back(tm); });
    }
    void TearDown() override {
        TimeManager::OnTimeManagerUpdated.Remove(listener);
        EngineTest::TearDown();
        RSettings::Reset();
    }

    // A service asking `hosts` (joined with spaces) through the remote settings.
    TimeManager* Start(const std::string& hosts, bool useServerTime = true) {
        remote = kx::RemoteConfig::FromString(
            R"({"tm.NtpServersA": ")" + hosts + R"(", "tm.UseServerTime": )" + (useServerTime ? "true" : "false") + "}",
            "test remote");
        RSettings::SetService(&remote);
        TimeManager* tm = TimeManager::Instance();
        tm->Configure(&clock, store.get());
        tm->Initialize();
        return tm;
    }
    // Steps frames until the service is ready (bounded: the client gives up on a host after
    // 200 ms); the number of frames it took.
    int FramesUntilReady(TimeManager* tm) {
        int frames = 0;
        for (int i = 0; i < 2000 && !tm->IsReady(); ++i) {
            Frames(1);
            ++frames;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(tm->IsReady());
        return frames;
    }
};

TEST_F(TimeServiceTest, AGoodReplySetsTheDeltaAndTheServiceIsReadyOnce) {
    FakeTimeServer server(Good(kNtpNewYear));
    TimeManager* tm = Start(server.Address());
    EXPECT_FALSE(tm->IsReady());
    EXPECT_TRUE(tm->isUpdating());
    tm->Initialize();  // ignored while in progress
    FramesUntilReady(tm);

    EXPECT_EQ(tm->CurrentTime(), kUnixNewYear);
    EXPECT_EQ(tm->serverTimeDelta(), kUnixNewYear - kDeviceSeconds);
    EXPECT_EQ(tm->CurrentDay(), kUnixNewYear / 86400);
    EXPECT_EQ(tm->answeredHost(), server.Address());
    EXPECT_EQ(server.requests(), 1);
    const Bytes request = server.firstRequest();
    ASSERT_EQ(request.size(), 48u);
    EXPECT_EQ(request[0], 0x1B);
    EXPECT_EQ(std::count(request.begin() + 1, request.begin() + 40, 0), 39) << "then the random transmit time";
    EXPECT_EQ(store->GetInt(TimeManager::kDeviceTime), kDeviceSeconds);

    Frames(5);
    EXPECT_EQ(raised, std::vector<TimeManager*>{tm}) << "raised once, with the service";
    clock.AdvanceMillis(90'000);
    EXPECT_EQ(tm->CurrentTime(), kUnixNewYear + 90) << "the delta stays; the device clock moves the time";
}

TEST_F(TimeServiceTest, AHalfSecondFractionRoundsToTheEvenSecond) {
    // 3,900,000,000.5 s after 1900 is Unix 1,691,011,200.5: the even neighbour is below.
    FakeTimeServer server(Good(3900000000u, 0x80000000u));
    TimeManager* tm = Start(server.Address());
    FramesUntilReady(tm);
    EXPECT_EQ(tm->CurrentTime(), 1691011200);
}

TEST_F(TimeServiceTest, FractionsNextToAHalfSecondRoundExactly) {
    // Within a quarter microsecond of a rounding boundary, where a double of the time lands on
    // the boundary's other side.
    struct Case {
        std::uint32_t seconds, fraction;
        int unix;
    };
    const Case cases[] = {
        {3900000001u, 0x7fffffffu, 1691011201},  // 499.99... ms on an odd second: down
        {3900000000u, 2151778616u, 1691011201},  // 501 ms on an even second: up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fraction);
        kx::Engine::Reset();
        FakeTimeServer server(Good(c.seconds, c.fraction));
        TimeManager* tm = Start(server.Address());
        FramesUntilReady(tm);
        EXPECT_EQ(tm->CurrentTime(), c.unix);
    }
}

TEST(TimeConversion, MillisecondsRoundDownThenHalvesGoToTheEvenSecond) {
    struct Case {
        std::uint32_t seconds, fraction;
        long long unix;
        // The client's double keeps the fraction to about 2^-22 s, too coarse to place these two
        // within a quarter microsecond of a rounding boundary.
        bool rawOnly = false;
    };
    const Case cases[] = {
        {3900000000u, 0x80000000u, 1691011200},        // x.500 on an even second: stays
        {3900000001u, 0x80000000u, 1691011202},        // x.500 on an odd second: up to the even one
        {3900000001u, 0x7fffffffu, 1691011201, true},  // 499.99... ms rounds down to 499 first
        {3900000001u, 2151778615u, 1691011202},        // 500.9999 ms is 500 ms: still a half
        {3900000000u, 2151778616u, 1691011201, true},  // 501 ms: up
        {3900000001u, 0x7fff0000u, 1691011201},        // 499.98 ms
        {3900000000u, 2151800000u, 1691011201},        // 501.005 ms
        {3900000000u, 0xffffffffu, 1691011201},        // 999 ms
        {kNtpNewYear, 0, kUnixNewYear},
        {0x7fffffffu, 0, (0x7fffffffLL + (1LL << 32)) - 2208988800LL},  // top bit clear: the 2036 era
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CV::TimeNtpConversion::NtpToUnixSeconds(c.seconds, c.fraction), c.unix)
            << c.seconds << " " << c.fraction;
        if (c.rawOnly) continue;
        // What the client hands over: whole Unix seconds plus the fraction.
        const double fromClient = static_cast<double>(static_cast<long long>(c.seconds) +
                                                      (c.seconds & 0x80000000u ? 0 : 1LL << 32) - 2208988800LL) +
                                  c.fraction / 4294967296.0;
        const auto viaClient = CV::TimeNtpConversion::UnixSecondsFromQuery(fromClient);
        if (c.unix > 0x7fffffff)
            EXPECT_FALSE(viaClient) << "past 2038 a 32-bit time cannot hold it";
        else
            EXPECT_EQ(viaClient, c.unix) << c.seconds << " " << c.fraction;
    }
    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity(), 3e9, -3e9})
        EXPECT_FALSE(CV::TimeNtpConversion::UnixSecondsFromQuery(bad)) << bad;
}

TEST_F(TimeServiceTest, BadRepliesAndUnresolvableHostsAreFailedAttemptsAndTheNextHostAnswers) {
    struct Case {
        const char* what;
        Bytes reply;
        bool echo = true;
    };
    Bytes shortReply = Good(kNtpNewYear);
    shortReply.resize(47);
    const Case cases[] = {
        {"garbage", Bytes(48, 0xA5)},  // mode 5: not a server
        {"short", shortReply},
        {"client mode", Reply(0x1B, 2, kNtpNewYear, 0)},
        {"kiss-of-death", Reply(0x24, 0, kNtpNewYear, 0)},  // stratum 0
        {"zero transmit time", Good(0, 0)},
        {"silence", {}},  // the 200 ms time-out
        {"forged: no echo of the request", Good(kNtpNewYear + 7200), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kx::Engine::Reset();
        raised.clear();
        FakeTimeServer bad(c.reply, false, c.echo);
        FakeTimeServer good(Good(kNtpNewYear + 3600));
        // An empty label: the name fails in the resolver without leaving the machine.
        TimeManager* tm = Start("unresolvable..host " + bad.Address() + " " + good.Address());
        const int frames = FramesUntilReady(tm);
        EXPECT_GE(frames, 3) << "one frame per host at least";
        EXPECT_EQ(bad.requests(), 1);
        EXPECT_EQ(good.firstOrder(), bad.firstOrder() + 1) << "one host after the other";
        EXPECT_EQ(tm->answeredHost(), good.Address());
        EXPECT_EQ(tm->CurrentTime(), kUnixNewYear + 3600);
        EXPECT_EQ(raised.size(), 1u);
    }
}

TEST_F(TimeServiceTest, WithoutAnyAnswerTheDeviceClockIsTrustedAndMarked) {
    FakeTimeServer silent({});
    const std::vector<std::string> hosts = {ClosedPort(), "unresolvable..host", silent.Address(), ClosedPort()};
    TimeManager* tm = Start(hosts[0] + " " + hosts[1] + "  " + hosts[2] + " " + hosts[3]);
    const int frames = FramesUntilReady(tm);
    EXPECT_GE(frames, 4);
    EXPECT_EQ(silent.requests(), 1);
    EXPECT_EQ(tm->answeredHost(), "");
    EXPECT_EQ(tm->serverTimeDelta(), 0);
    EXPECT_EQ(tm->CurrentTime(), kDeviceSeconds);
    EXPECT_EQ(store->GetInt(TimeManager::kDeviceTime), kDeviceSeconds);
    EXPECT_EQ(raised.size(), 1u);
}

TEST_F(TimeServiceTest, NoServersOrServerTimeOffMakeItReadyAtOnceWithoutAsking) {
    FakeTimeServer server(Good(kNtpNewYear));
    struct Case {
        std::string hosts;
        bool use;
    };
    for (const Case& c : {Case{"", true}, Case{"   ", true}, Case{server.Address(), false}}) {
        SCOPED_TRACE("'" + c.hosts + "'");
        kx::Engine::Reset();
        raised.clear();
        TimeManager* tm = Start(c.hosts, c.use);
        EXPECT_TRUE(tm->IsReady()) << "ready inside Initialize";
        EXPECT_FALSE(tm->isUpdating());
        EXPECT_EQ(tm->CurrentTime(), kDeviceSeconds);
        EXPECT_EQ(raised.size(), 1u);
    }
    Frames(3);
    EXPECT_EQ(server.requests(), 0);
}

TEST_F(TimeServiceTest, TheExchangeRunsWhileFramesGoOn) {
    // The server keeps its answer until the main thread has stepped frames: a query on the main
    // thread would sit out the 200 ms time-out inside Initialize or a frame and never see it.
    FakeTimeServer held(Good(kNtpNewYear), /*hold=*/true);
    TimeManager* tm = Start(held.Address());
    ASSERT_TRUE(held.WaitForRequest());
    Frames(5);
    EXPECT_FALSE(tm->IsReady());
    held.Release();
    FramesUntilReady(tm);
    EXPECT_EQ(tm->answeredHost(), held.Address());
    EXPECT_EQ(tm->CurrentTime(), kUnixNewYear);
}

TEST_F(TimeServiceTest, TheDeviceTimeIsHeldToTheHighestStartUp) {
    // The clock was set back 1000 s since an earlier launch.
    store->SetInt(TimeManager::kDeviceTime, kDeviceSeconds + 1000);
    TimeManager* tm = Start("");
    EXPECT_EQ(tm->CurrentTime(), kDeviceSeconds) << "no answer: the device clock, delta 0";
    EXPECT_EQ(store->GetInt(TimeManager::kDeviceTime), kDeviceSeconds + 1000) << "the mark is not lowered";

    kx::Engine::Reset();
    FakeTimeServer server(Good(kNtpNewYear));
    tm = Start(server.Address());
    FramesUntilReady(tm);
    EXPECT_EQ(tm->serverTimeDelta(), kUnixNewYear - (kDeviceSeconds + 1000));
    EXPECT_EQ(tm->CurrentTime(), kUnixNewYear - 1000) << "lags the server by what the clock was set back";
}

TEST_F(TimeServiceTest, ResetsAskedBeforeReadinessAreStampedAtTheTrustedTimeOfReadiness) {
    FakeTimeServer server(Good(kNtpNewYear));
    TimeManager* tm = Start(server.Address());
    tm->ResetTimeStampForKey("knglft", 500);  // the offset is dropped
    tm->ResetTimeStampForKey("kdb", -60);
    EXPECT_FALSE(tm->HasKey("knglft"));
    EXPECT_EQ(tm->ElapsedTimeForKey("knglft"), -1);
    EXPECT_EQ(tm->FireTimeWithTimeInterval(14400, "knglft"), 14400);
    FramesUntilReady(tm);

    EXPECT_EQ(store->GetInt("lumo.tm.ktsknglft"), kUnixNewYear);
    EXPECT_EQ(store->GetInt("lumo.tm.ktskdb"), kUnixNewYear);
    EXPECT_EQ(tm->ElapsedTimeForKey("knglft"), 0);
    // An unstamped key reads the device time itself, not corrected by the delta.
    EXPECT_EQ(tm->ElapsedTimeForKey("never"), kDeviceSeconds);
    EXPECT_EQ(tm->FireTimeWithTimeInterval(14400, "never"), 0);
}

TEST(NtpTool, PrintsWhatTheFirstAnsweringHostSaysOrNullWhenNoneDoes) {
    FakeTimeServer kissOfDeath(Reply(0x24, 0, kNtpNewYear, 0));
    FakeTimeServer good(Good(kNtpNewYear));
    kx::FakeClock clock{kDeviceSeconds * 1000 + 999};
    std::ostringstream out, err;
    const std::string bad = kissOfDeath.Address(), address = good.Address();
    EXPECT_EQ(kestrix::RunNtpCommand({"unresolvable..host", bad, address}, out, err, clock), 0);
    EXPECT_EQ(out.str(),
              R"({"serverTime":1704067200,"deviceTime":1700000000,"delta":4067200,"host":")" + address + "\"}\n");
    EXPECT_NE(err.str().find("kiss-of-death"), std::string::npos) << err.str();

    out.str("");
    const std::string closed = ClosedPort();
    EXPECT_EQ(kestrix::RunNtpCommand({closed}, out, err, clock), 1);
    const auto line = nlohmann::json::parse(out.str());
    EXPECT_EQ(line["serverTime"], -1);
    EXPECT_EQ(line["deviceTime"], kDeviceSeconds);
    EXPECT_EQ(line["delta"], 0);
    EXPECT_TRUE(line["host"].is_null());
}

}  // namespace

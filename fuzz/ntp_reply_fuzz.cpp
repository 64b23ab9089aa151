// The time server's reply, through the real client over loopback UDP: a thread on 127.0.0.1
// answers each request with the fuzzer's bytes. A reply that is short, not from a server, a
// kiss-of-death, unsynchronised or without a time must be refused; any other must give a time the
// trusted time service reads as the raw timestamp says.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Logger.h"
#include "engine/services/time/NtpClient.h"
#include "profile/TimeNtpConversion.h"

namespace {

std::mutex gMutex;
std::vector<std::uint8_t> gReply;
std::string gAddress;

void Serve(int fd) {
    for (;;) {
        std::uint8_t buffer[64];
        sockaddr_storage from{};
        socklen_t fromLen = sizeof from;
        if (::recvfrom(fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &fromLen) < 0) continue;
        std::lock_guard lock(gMutex);
        ::sendto(fd, gReply.data(), gReply.size(), 0, reinterpret_cast<sockaddr*>(&from), fromLen);
    }
}

std::uint32_t Be32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kx::Logger::SetSink([](kx::LogLevel, std::string_view) {});
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), len) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0)
        std::abort();
    gAddress = "127.0.0.1:" + std::to_string(ntohs(a.sin_port));
    std::thread(Serve, fd).detach();  // lives as long as the fuzzer
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 512) return 0;  // the client reads at most 512 bytes
    {
        std::lock_guard lock(gMutex);
        gReply.assign(data, data + size);
    }
    // Generous: a reply that is lost to a busy machine only wastes the run, it is never a time.
    const auto t = kx::NtpClient().Query(gAddress, std::chrono::milliseconds(2000));

    const bool acceptable = size >= 48 && (data[0] & 7) == 4 && (data[0] >> 6) != 3 && data[1] != 0 &&
                            (Be32(data + 40) != 0 || Be32(data + 44) != 0);
    if (!acceptable) {
        if (t) std::abort();  // a refused reply must never become a time
        return 0;
    }
    if (!t) std::abort();  // only possible if the reply was lost
    const std::int64_t exact = CV::TimeNtpConversion::NtpToUnixSeconds(Be32(data + 40), Be32(data + 44));
    const auto read = CV::TimeNtpConversion::UnixSecondsFromQuery(*t);
    const bool fits = exact >= -2147483648LL && exact <= 2147483647LL;
    // Past 2038 nothing is read; otherwise the double's rounding may move a boundary case by one.
    if (!fits && read && *read != 2147483647) std::abort();
    if (fits && exact < 2147483647 && (!read || *read < exact - 1 || *read > exact + 1)) std::abort();
    return 0;
}

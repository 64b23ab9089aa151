#pragma once
// One time-server question asked on a worker thread, so name resolution and the UDP exchange never
// hold up a frame. The owner polls Done() from the main thread; the destructor waits for the
// worker (at most the resolver's time plus the receive time-out).
#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>

#include "engine/services/time/NtpClient.h"

namespace kx {
class IClock;
}

namespace CV {

class TimeServerQuery {
public:
    // Starts asking `host` ("name" or "name:port"). `clock` (thread-safe, outlives the query)
    // stamps the device time the moment the reply is in.
    TimeServerQuery(std::string host, std::chrono::milliseconds timeout, kx::IClock& clock);
    ~TimeServerQuery();
    TimeServerQuery(const TimeServerQuery&) = delete;
    TimeServerQuery& operator=(const TimeServerQuery&) = delete;

    bool Done() const { return done_.load(std::memory_order_acquire); }
    // Only once Done(): the server's transmit timestamp as sent, empty when the host failed
    // (resolution, no answering reply in time, a non-server, kiss-of-death or zero-time answer).
    const std::optional<kx::NtpClient::Timestamp>& serverTime() const { return serverTime_; }
    // Only once Done(): the device clock (Unix milliseconds) when the answer came back.
    std::int64_t deviceMillis() const { return deviceMillis_; }
    const std::string& host() const { return host_; }

private:
    std::string host_;
    std::optional<kx::NtpClient::Timestamp> serverTime_;
    std::int64_t deviceMillis_ = 0;
    std::atomic<bool> done_{false};
    std::thread worker_;  // last: starts once everything it writes exists
};

}  // namespace CV

/*
 * The worker asks the host, reads the device clock right after, and sets done_ last, so whoever
 * sees Done() also sees both results.
 */
#include "profile/TimeServerQuery.h"

#include "engine/services/time/Clock.h"
#include "engine/services/time/NtpClient.h"

namespace CV {

TimeServerQuery::TimeServerQuery(std::string host, std::chrono::milliseconds timeout, kx::IClock& clock)
    : host_(std::move(host)), worker_([this, timeout, &clock] {
          serverTime_ = kx::NtpClient().QueryTimestamp(host_, timeout);
          deviceMillis_ = clock.UtcNowMillis();
          done_.store(true, std::memory_order_release);
      }) {}

TimeServerQuery::~TimeServerQuery() {
    // The worker writes through `this`.
    if (worker_.joinable()) worker_.join();
}

}  // namespace CV

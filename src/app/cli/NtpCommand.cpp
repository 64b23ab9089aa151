/*
 * Asks time servers in turn until one gives a usable time, then prints it beside the device clock
 * as one JSON line. The short overload only supplies the system clock; the other does the work
 * with the clock it is given. Log lines are routed to err while the hosts are asked.
 */
#include "app/cli/NtpCommand.h"

#include <chrono>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "engine/core/Logger.h"
#include "engine/services/time/Clock.h"
#include "engine/services/time/NtpClient.h"
#include "profile/TimeManager.h"
#include "profile/TimeNtpConversion.h"

namespace kestrix {
namespace {

// Rounds down also below zero, where plain division would round towards zero: 1500 gives 1, -1
// gives -1, -1001 gives -2.
long long FloorSeconds(long long millis) { return millis >= 0 ? millis / 1000 : -((-millis + 999) / 1000); }

}  // namespace

int RunNtpCommand(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err) {
    kx::SystemClock clock;
    return RunNtpCommand(args, out, err, clock);
}

int RunNtpCommand(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err, kx::IClock& clock) {
    std::vector<std::string> hosts;
    for (std::string_view a : args) {
        if (a == "--help" || a == "-h") {
            out << "usage: kestrix ntp [HOST[:PORT] ...]\n";
            return 0;
        }
        if (a.starts_with("-")) {
            err << "kestrix ntp: unknown option '" << a << "'\nusage: kestrix ntp [HOST[:PORT] ...]\n";
            return 2;
        }
        hosts.emplace_back(a);
    }
    if (hosts.empty()) hosts = CV::TimeManager::ServerHosts();

    // The lambda holds a reference to err, so the previous sink must be put back before err goes
    // away.
    auto previous = kx::Logger::SetSink([&err](kx::LogLevel, std::string_view text) { err << text << '\n'; });
    long long serverTime = -1;
    long long deviceTime = -1;
    std::string answered;
    const kx::NtpClient client;
    for (const std::string& host : hosts) {
        const auto t = client.QueryTimestamp(host, std::chrono::milliseconds(CV::TimeManager::SERVER_TIMEOUT));
        // Read right after the reply, so that the conversion and the message below add nothing to
        // the delta.
        const long long deviceMillis = clock.UtcNowMillis();
        const auto s = t ? CV::TimeNtpConversion::NtpToUnixSeconds32(t->seconds, t->fraction) : std::nullopt;
        if (t && !s) err << host << ": the time " << t->seconds << " does not fit a 32-bit Unix time\n";
        // A reply that does not convert counts as no answer, and the next host is asked.
        if (!s) continue;
        serverTime = *s;
        deviceTime = FloorSeconds(deviceMillis);
        answered = host;
        break;
    }
    kx::Logger::SetSink(std::move(previous));
    // Still -1 when no host answered; the line then carries the current device time.
    if (deviceTime < 0) deviceTime = FloorSeconds(clock.UtcNowMillis());

    nlohmann::ordered_json line;
    line["serverTime"] = serverTime;
    line["deviceTime"] = deviceTime;
    line["delta"] = serverTime < 0 ? 0 : serverTime - deviceTime;
    if (answered.empty())
        line["host"] = nullptr;
    else
        line["host"] = answered;
    // A host comes from the command line and need not be UTF-8; the default handler would throw on
    // such bytes.
    out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    return answered.empty() ? 1 : 0;
}

}  // namespace kestrix

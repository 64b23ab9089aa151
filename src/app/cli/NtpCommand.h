#pragma once
// The time-server tool of the kestrix binary:
//   kestrix ntp [HOST[:PORT] ...]
// asks the hosts (default: the trusted time service's list) one after another, as the service does
// at start-up (200 ms each), and prints one JSON line:
//   {"serverTime": S, "deviceTime": D, "delta": S - D, "host": "..."}
// Unix seconds; when no host answered, serverTime is -1, delta 0 and host null, and the exit code
// is 1. Nothing is stored. The client's warnings go to `err`.
#include <iosfwd>
#include <string_view>
#include <vector>

namespace kx {
class IClock;
}

namespace kestrix {

// `args` are the words after "ntp".
int RunNtpCommand(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err);
int RunNtpCommand(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err, kx::IClock& clock);

}  // namespace kestrix

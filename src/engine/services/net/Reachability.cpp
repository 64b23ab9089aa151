/*
 * Settles at construction whether the desktop counts as online; the setting or the environment
 * switch alone is enough to make it offline.
 */
#include "engine/services/net/Reachability.h"

#include <cstdlib>
#include <string_view>

namespace kx {

SystemReachability::SystemReachability(bool offline)
    : reachable_(!offline && !OfflineSwitch(std::getenv("KESTRIX_OFFLINE"))) {}

bool SystemReachability::OfflineSwitch(const char* value) {
    if (value == nullptr) return false;
    const std::string_view v(value);
    return !v.empty() && v != "0";
}

}  // namespace kx

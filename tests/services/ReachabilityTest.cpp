// The desktop reachability switch.
#include <gtest/gtest.h>

#include "engine/services/net/Reachability.h"

namespace {

// Only the exact text "0" is expected to count as off besides unset and empty, so "00" must read
// as offline. The null row stands for an unset variable and prints as "(unset)".
TEST(Reachability, TheEnvironmentSwitchReadsAnythingButEmptyOrZeroAsOffline) {
    struct Case {
        const char* value;
        bool offline;
    };
    for (const Case c : {Case{nullptr, false}, Case{"", false}, Case{"0", false}, Case{"1", true}, Case{"yes", true},
                         Case{"00", true}})
        EXPECT_EQ(kx::SystemReachability::OfflineSwitch(c.value), c.offline) << (c.value ? c.value : "(unset)");
    EXPECT_FALSE(kx::SystemReachability(/*offline=*/true).IsInternetReachable());
}

}  // namespace

#pragma once
// Local reminders for tests: keeps what was scheduled, shows nothing.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/notify/LocalNotifications.h"

namespace kx {

class FakeNotifications final : public ILocalNotifications {
public:
    struct Scheduled {
        std::int64_t fireAfterSeconds;
        std::string text;
    };

    bool Schedule(std::int64_t fireAfterSeconds, std::string_view text) override {
        if (text.empty()) return false;
        scheduled.push_back({fireAfterSeconds, std::string(text)});
        return true;
    }
    void CancelAll() override {
        scheduled.clear();
        ++cancelCount;
    }
    bool RequestPermission() override {
        ++permissionRequests;
        return grantPermission;
    }

    std::vector<Scheduled> scheduled;  // not yet cancelled, in scheduling order
    int cancelCount = 0;
    int permissionRequests = 0;
    bool grantPermission = true;
};

}  // namespace kx

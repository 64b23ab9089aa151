#pragma once
// Reminders the player sees outside the game ("Free Box is ready!"): a text shown once, a number
// of seconds after it was scheduled. Code takes an ILocalNotifications& so tests can use
// FakeNotifications. Main thread only.
#include <cstdint>
#include <string_view>

namespace kx {

class ILocalNotifications {
public:
    virtual ~ILocalNotifications() = default;
    // Shows `text` after `fireAfterSeconds` (0 or less: as soon as possible). False, with nothing
    // scheduled, for an empty text.
    virtual bool Schedule(std::int64_t fireAfterSeconds, std::string_view text) = 0;
    // Drops every reminder not yet shown.
    virtual void CancelAll() = 0;
    // Asks the user for the permission to show reminders; true when granted.
    virtual bool RequestPermission() = 0;
};

}  // namespace kx

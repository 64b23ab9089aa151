#pragma once
// Puts one reminder in front of the player, now. DesktopNotifications calls it, from its worker
// thread, when a reminder is due: implementations must be thread-safe and must not block long.
#include <string_view>

namespace kx {

class INotificationPresenter {
public:
    virtual ~INotificationPresenter() = default;
    virtual void Show(std::string_view text) = 0;
};

}  // namespace kx

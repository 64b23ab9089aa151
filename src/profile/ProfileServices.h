#pragma once
// The collaborators of the player profile, chosen before its first use (DataManager::SetServices).
// A null member gets the real one: the system clock, desktop reminders, the machine's network
// state, the desktop's browser opener; for the game services and the protected store, the
// defaults of GameCenterManager and TimeManager. Everything given must outlive the profile.
#include <functional>

namespace kx {
class IBrowser;
class IClock;
class IGameServices;
class ILocalNotifications;
class IReachability;
class ProtectedStore;
}  // namespace kx

struct ProfileServices {
    // Local time for the daily bonus; also handed to the time service when given.
    kx::IClock* clock = nullptr;
    kx::ILocalNotifications* notifications = nullptr;
    // Handed to GameCenterManager.
    kx::IGameServices* gameServices = nullptr;
    kx::IReachability* reachability = nullptr;
    kx::IBrowser* browser = nullptr;
    // The store of the time stamps and "PlayServiceChecked"; handed to both services when given.
    kx::ProtectedStore* protectedStore = nullptr;
    // The platform's haptics support test; empty: a desktop drives no haptics (false).
    std::function<bool()> hapticsSupported;
};

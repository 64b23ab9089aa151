#pragma once
// The launcher icon's badge of unseen reminders.
class CVNotifications {
public:
    CVNotifications() = delete;
    // Logs "ResetAppIconBadge activity: " and the app's name, then clears the badge. A desktop
    // launcher shows no badge for the game, so there is never one left: true.
    static bool ResetAppIconBadge();
};

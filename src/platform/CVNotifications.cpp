/*
 * Resetting the badge writes one log line and reports success, changing no state.
 */
#include "platform/CVNotifications.h"

#include "platform/MyDebug.h"

bool CVNotifications::ResetAppIconBadge() {
    MyDebug::Log("ResetAppIconBadge activity: Kestrix");
    return true;
}

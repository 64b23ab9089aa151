// Local reminder notifications, rebuilt whenever the app goes to the background.
#include <cstdint>
#include <span>

#include "engine/core/Random.h"
#include "engine/services/notify/LocalNotifications.h"
#include "engine/services/time/Clock.h"
#include "profile/DataManager.h"
#include "profile/DefaultSettings.h"
#include "profile/TimeManager.h"

namespace {

// The list must have at least one entry, as an element is read whatever its size.
std::string AnyOf(kx::Rng& rng, std::span<const std::string_view> texts) {
    return std::string(texts[static_cast<std::size_t>(rng.Range(0, static_cast<int>(texts.size())))]);
}

}  // namespace

void DataManager::SetLocalNotifications() {
    // Cancelling comes before the mute test, so muting also clears what was pending, and repeated
    // calls do not pile up reminders.
    RemoveLocalNotifications();
    if (notifyMute()) return;
    // Seeded once, on the first rebuild that is not muted; later rebuilds continue the same random
    // sequence.
    if (!reminderTextsSeeded_) {
        reminderTextsSeeded_ = true;
        reminderTexts_.InitState(static_cast<std::uint32_t>(clock().UtcNowMillis()));
    }

    constexpr int kDay = DefaultSettings::InSecondsDay;
    constexpr int kWeek = DefaultSettings::InSecondsWeek;
    CV::TimeManager* tm = CV::TimeManager::Instance();
    // Seconds until the free box is ready. Without a time service the full wait is assumed.
    const int left = tm != nullptr
                         ? tm->FireTimeWithTimeInterval(DefaultSettings::giftFreeTime,
                                                        std::string(DefaultSettings::KEY_NONGAME_LOOTBOX_FREE_TIME))
                         : DefaultSettings::giftFreeTime;
    // While the box is still waiting, three gift reminders are set: when it becomes ready, after a
    // day and after a week. Once the wait is over, only the return reminders below are set.
    if (left > 0) {
        for (const long long after :
             {static_cast<long long>(left), static_cast<long long>(kDay), static_cast<long long>(kWeek)})
            ScheduleLocalNotification(after, AnyOf(reminderTexts_, DefaultSettings::FreeGiftNotifText));
    }
    // These fall after two days, one week and two days, and two weeks and two days.
    for (const long long after : {2LL * kDay, 1LL * kWeek + 2LL * kDay, 2LL * (kDay + kWeek)})
        ScheduleLocalNotification(after, AnyOf(reminderTexts_, DefaultSettings::ReturnNotifText));
}

void DataManager::ScheduleLocalNotification(long long fireAfterSec, const std::string& text) {
    notifications().Schedule(fireAfterSec, text);
}

// Acts only when mute is on. Turning it off schedules nothing by itself; reminders return with the
// next SetLocalNotifications.
void DataManager::NotifyMutePressed() {
    if (notifyMute()) RemoveLocalNotifications();
}

void DataManager::RemoveLocalNotifications() { notifications().CancelAll(); }

void DataManager::SetupNotifications() { NotifyMutePressed(); }

bool DataManager::AskUser() { return notifications().RequestPermission(); }

bool DataManager::NotificationsEnabledInSystem() { return true; }

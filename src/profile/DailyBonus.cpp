// The daily bonus: DailyBonus coins for every local midnight passed.
#include <algorithm>
#include <climits>

#include "engine/core/Logger.h"
#include "engine/services/time/Clock.h"
#include "profile/DataManager.h"
#include "profile/DefaultSettings.h"
#include "profile/TimeManager.h"

int DataManager::SecondsToMidnight() {
    const long long utcMillis = clock().UtcNowMillis();
    // Whole seconds, rounded toward the past also before 1970.
    const long long utcSeconds = utcMillis >= 0 ? utcMillis / 1000 : -((-utcMillis + 999) / 1000);
    const long long local = utcSeconds + clock().LocalOffsetSeconds();
    const long long intoDay =
        ((local % DefaultSettings::InSecondsDay) + DefaultSettings::InSecondsDay) % DefaultSettings::InSecondsDay;
    return static_cast<int>(DefaultSettings::InSecondsDay - intoDay);
}

void DataManager::AddDailyBonusDays(long long days) {
    // Added to what still waits: coins of an earlier check that the menu has not credited yet
    // (the app was closed before it showed) are the player's too.
    const long long waiting = std::max(0, dailyBonusCoins());
    const long long total = std::min<long long>(waiting + days * DefaultSettings::DailyBonus, INT_MAX);
    SetDailyBonusCoins(static_cast<int>(total));
}

void DataManager::CheckDailyBonus() {
    CV::TimeManager* tm = CV::TimeManager::Instance();
    // Before readiness a reset would be queued without its offset (stamped "now", not at
    // midnight), and the elapsed time reads -1: nothing to decide yet.
    if (tm != nullptr && tm->IsReady()) {
        const std::string key(DefaultSettings::KEY_NONGAME_DAILY_BONUS_LAST_TIME);
        if (!tm->HasKey(key)) tm->ResetTimeStampForKey(key, -SecondsToMidnight());
        if (!tm->HasKey(key)) {
            // No stamp could be kept: the elapsed time would be the whole device time (decades
            // of bonus days).
            kx::Logger::Warning("daily bonus: the time stamp cannot be kept; no bonus this launch");
        } else if (const long long elapsed = tm->ElapsedTimeForKey(key); elapsed > 0) {
            const long long days = (elapsed + DefaultSettings::InSecondsDay - 1) / DefaultSettings::InSecondsDay;
            if (days > 0) {
                AddDailyBonusDays(days);
                tm->ResetTimeStampForKey(key, -SecondsToMidnight());
                OnDailyBonusChecked.Raise();
            }
        }
    }
    // The sixth skin of every gun is every player's; written only where it is still locked.
    for (int gun = 0; gun < gunsInGame; ++gun)
        if (GetGunSkin(gun, 5) < 1) SetGunSkin(gun, 5, 1);
}

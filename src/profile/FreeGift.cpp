// Free box readiness.
#include "profile/DataManager.h"
#include "profile/DefaultSettings.h"
#include "profile/TimeManager.h"

void DataManager::CheckGiftFree() {
    CV::TimeManager* tm = CV::TimeManager::Instance();
    if (tm == nullptr || !tm->IsReady()) return;
    const std::string key(DefaultSettings::KEY_NONGAME_LOOTBOX_FREE_TIME);
    if (!tm->HasKey(key) || tm->FireTimeWithTimeInterval(DefaultSettings::giftFreeTime, key) > 0) return;
    // The box first, then the stamp: a kill in between leaves a run-out stamp that the next
    // launch handles again, never a stamp gone with no box.
    SetGiftFree(1);
    tm->RemoveKey(key);
}

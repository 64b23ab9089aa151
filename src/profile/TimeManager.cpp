/*
 * Start-up runs from Initialize through ReadServerTime and ServerQueryRoutine to FinishInitialize;
 * with servers switched off it goes straight to the last, passing -1 for both times.
 * FinishInitialize fixes _serverTimeDelta, stamps the keys queued so far and raises
 * OnTimeManagerUpdated. After that the key methods compare stamps in the protected store with
 * CurrentTime(), which is the device clock plus that delta. Clock and store are made lazily on
 * first use, so Configure has to run before anything that reaches them.
 */
#include "profile/TimeManager.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <system_error>

#include "engine/services/config/AppSettings.h"
#include "engine/services/config/Paths.h"
#include "engine/services/time/Clock.h"
#include "engine/store/ProtectedStore.h"
#include "profile/RSettings.h"
#include "profile/TimeNtpConversion.h"
#include "profile/TimeServerQuery.h"

namespace CV {
namespace {

constexpr long long kSecondsPerDay = 86400;

// Saturates instead of wrapping, so a time beyond the 32-bit range sticks at the limit and does
// not change sign.
int ClampToInt(long long v) {
    return static_cast<int>(std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// C++ division truncates toward zero; this rounds down, so times before 1970 land in the right
// unit: -1 s / 86400 gives day -1, not 0.
long long FloorDiv(long long a, long long b) {
    long long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

}  // namespace

TimeManager::TimeManager() = default;
TimeManager::~TimeManager() = default;

std::string TimeManager::IOS_NTP_LIST() { return kx::AppSettings::Get().GetString("ntp.iosList"); }
std::string TimeManager::ANDROID_NTP_LIST() { return kx::AppSettings::Get().GetString("ntp.androidList"); }

void TimeManager::DebugLog(const std::string&) {}

// A null argument leaves the present pointer as it is, so clock and store can be set in separate
// calls.
void TimeManager::Configure(kx::IClock* clock, kx::ProtectedStore* store) {
    if (clock) clock_ = clock;
    if (store) store_ = store;
}

kx::IClock& TimeManager::clock() {
    if (!clock_) {
        ownClock_ = std::make_unique<kx::SystemClock>();
        clock_ = ownClock_.get();
    }
    return *clock_;
}

// Opening is tried once. After a failure storeTried_ stays set and every later call returns null
// without touching the disk, so callers check the result each time.
kx::ProtectedStore* TimeManager::store() {
    if (!store_ && !storeTried_) {
        storeTried_ = true;
        ownStore_ = kx::ProtectedStore::Open(kx::Paths::dataDir() / "protected.db",
                                             kx::AppSettings::Get().GetString("protected.secret"));
        store_ = ownStore_.get();
    }
    return store_;
}

std::string TimeManager::StampKey(std::string_view key) const {
    return std::string(kDeviceTimestamp) + std::string(key);
}

int TimeManager::DeviceTime() { return ClampToInt(FloorDiv(clock().UtcNowMillis(), 1000)); }

int TimeManager::CurrentTime() {
    // Added in 64 bits, since two ints near the limit could overflow before the clamp.
    const int t = ClampToInt(static_cast<long long>(DeviceTime()) + _serverTimeDelta);
    DebugLog("TM: currentTime: " + std::to_string(t));
    return t;
}

int TimeManager::CurrentDay() {
    // Days turn at midnight UTC: 172799 is still day 1, 172800 is day 2.
    const int day = static_cast<int>(FloorDiv(CurrentTime(), kSecondsPerDay));
    DebugLog("TM: currentDay: " + std::to_string(day));
    return day;
}

void TimeManager::RegisterDefaults() {
    // A later start-up (after readiness) finds them registered already.
    if (!RSettings::HasDefault(kUseServerTime)) RSettings::SetDefault(kUseServerTime, true);
    if (!RSettings::HasDefault(kNtpServersI)) RSettings::SetDefault(kNtpServersI, IOS_NTP_LIST());
    if (!RSettings::HasDefault(kNtpServersA)) RSettings::SetDefault(kNtpServersA, ANDROID_NTP_LIST());
}

std::vector<std::string> TimeManager::ServerHosts() {
    RegisterDefaults();
    std::vector<std::string> hosts;
    // No list at all gives an empty vector; the query routine then skips its loop and finishes
    // with no server time.
    if (auto list = RSettings::GetStringsArray(kNtpServersA))
        for (std::string& h : *list)
            if (!h.empty()) hosts.push_back(std::move(h));  // runs of spaces leave empty names
    return hosts;
}

void TimeManager::Initialize() {
    if (_timeManagerUpdating) return;
    RegisterDefaults();
    // Cleared so that a repeated start-up can complete: FinishInitialize returns early while this
    // is set. Until then the service is not ready again and resets are queued.
    _timeManagerUpdated = false;
    _timeManagerUpdating = true;
    if (RSettings::GetBool(kUseServerTime))
        ReadServerTime();
    else
        FinishInitialize(-1, -1);
}

void TimeManager::ReadServerTime() {
    if (routine_.IsRunning()) return;  // one query routine at a time
    routine_ = StartRoutine(ServerQueryRoutine());
}

kx::Routine TimeManager::ServerQueryRoutine() {
    // -1 stands for "no answer" and survives if every host fails; FinishInitialize tests for it.
    long long serverTime = -1;
    long long deviceTime = -1;
    const std::vector<std::string> hosts = ServerHosts();
    for (const std::string& host : hosts) {
        DebugLog("TM: GetNtpTime from server: " + host);
        try {
            query_ = std::make_unique<TimeServerQuery>(host, std::chrono::milliseconds(SERVER_TIMEOUT), clock());
        } catch (const std::system_error& e) {  // no thread to be had: a failed attempt, like a silent host
            DebugLog(std::string("TM: GetNtpTime exception: ") + e.what());
            continue;
        }
        // The wait condition holds this raw pointer, which stays valid because query_ is not reset
        // until the wait is over.
        TimeServerQuery* q = query_.get();
        // Polled once per frame from the next frame on: hosts stay at least one frame apart.
        co_await kx::WaitUntil([q] { return q->Done(); });
        std::optional<int> s;
        // A time that does not fit 32 bits comes back empty and counts as a failed host, so the
        // next one is asked.
        if (const auto& t = q->serverTime()) s = TimeNtpConversion::NtpToUnixSeconds32(t->seconds, t->fraction);
        if (s) {
            serverTime = *s;
            // Uses the device clock as read by the worker when the reply came in. Reading it here
            // would add the wait for the next poll to the delta.
            deviceTime = FloorDiv(q->deviceMillis(), 1000);
            answeredHost_ = host;
            DebugLog("TM: ntpTimestamp: " + std::to_string(serverTime));
        } else {
            DebugLog("TM: GetNtpTime exception: no usable time from " + host);
        }
        // The worker has already set its done flag, so the join in the destructor has next to
        // nothing to wait for.
        query_.reset();
        if (s) break;
    }
    FinishInitialize(serverTime, deviceTime);
}

// Example: mark 900, device time 1000 and server time 1010 move the mark to 1000 and give a delta
// of 10; when the device later reads 1005, CurrentTime() is 1015.
void TimeManager::FinishInitialize(long long serverTime, long long deviceTime) {
    if (_timeManagerUpdated) return;
    DebugLog("TM: InitTimeManager serverTimestamp: " + std::to_string(serverTime) +
             ", deviceTimestamp: " + std::to_string(deviceTime));
    // Negative means no server reply supplied a device time, so the clock is read now.
    if (deviceTime < 0) deviceTime = DeviceTime();
    kx::ProtectedStore* st = store();
    const long long mark = st ? st->GetInt(kDeviceTime).value_or(0) : 0;
    if (mark < deviceTime) {
        if (st) st->SetInt(kDeviceTime, deviceTime);
    } else {
        deviceTime = mark;
    }
    DebugLog("TM: deviceTimeStamp: " + std::to_string(deviceTime));
    DebugLog("TM: serverTimestamp: " + std::to_string(serverTime));
    // Without a server time the delta is 0 and CurrentTime() is plain device time.
    _serverTimeDelta = serverTime < 0 ? 0 : ClampToInt(serverTime - deviceTime);
    // Has to follow the delta, because CurrentTime() adds it to each stamp written here.
    for (const std::string& key : _delayedResetKeys)
        if (st) st->SetInt(StampKey(key), CurrentTime());
    _delayedResetKeys.clear();
    // Every write above is committed as it is made: nothing is left to flush.
    _timeManagerUpdated = true;
    // Both flags are settled before the event, so a listener already sees IsReady() and can stamp
    // keys directly.
    _timeManagerUpdating = false;
    OnTimeManagerUpdated.Raise(this);
}

// At current time 5000, an offset of 600 stores 4400, and ElapsedTimeForKey reads 600 straight
// away.
void TimeManager::ResetTimeStampForKey(const std::string& key, int offset) {
    if (!_timeManagerUpdated) {
        _delayedResetKeys.push_back(key);
        return;
    }
    if (kx::ProtectedStore* st = store()) st->SetInt(StampKey(key), static_cast<long long>(CurrentTime()) - offset);
}

int TimeManager::ElapsedTimeForKey(const std::string& key) {
    DebugLog("TM: ElapsedTimeForKey: " + key);
    if (!_timeManagerUpdated) return -1;
    kx::ProtectedStore* st = store();
    const std::optional<std::int64_t> stamp = st ? st->GetInt(StampKey(key)) : std::nullopt;
    // A missing store takes the same path as a missing stamp: both give the device time.
    const int elapsed = stamp ? ClampToInt(static_cast<long long>(CurrentTime()) - *stamp) : DeviceTime();
    DebugLog("TM: elapsed time: " + std::to_string(elapsed));
    return elapsed;
}

// With an interval of 14400, an elapsed time of 1000 leaves 13400, and 14400 or more leaves 0. The
// -1 of a service not yet ready falls under the negative case.
int TimeManager::FireTimeWithTimeInterval(int timeInterval, const std::string& key) {
    const int e = ElapsedTimeForKey(key);
    if (e < 0) return timeInterval;
    if (e < timeInterval) return timeInterval - e;
    return 0;
}

// A positive interval moves the stamp later and so lengthens the wait: 4400 shifted by 600 becomes
// 5000. A key without a stamp is not given one.
void TimeManager::ShiftTimestampForKey(int timeInterval, const std::string& key) {
    kx::ProtectedStore* st = store();
    if (!st) return;
    const std::string k = StampKey(key);
    if (auto stamp = st->GetInt(k)) st->SetInt(k, *stamp + timeInterval);
}

// Looks at stored stamps only: a key still queued for readiness does not count, and without a
// store the answer is false.
bool TimeManager::HasKey(const std::string& key) {
    kx::ProtectedStore* st = store();
    return st && st->Has(StampKey(key));
}

// Once removed, a key reads as never stamped, so its timer counts as run out.
void TimeManager::RemoveKey(const std::string& key) {
    if (kx::ProtectedStore* st = store()) st->Remove(StampKey(key));
}

}  // namespace CV

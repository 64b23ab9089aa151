#pragma once
// The trusted clock of the meta-game timers (free box, daily bonus, reminders). At start-up it asks
// public time servers (SNTP) for UTC, keeps the difference to the device clock, and keeps one
// time stamp per timer key in the protected store. One per process (Instance), kept across loads.
//
// Units: every time is a Unix time in whole seconds (32-bit), every interval in seconds.
// Traps:
// - Nothing is trusted before IsReady(): ElapsedTimeForKey gives -1, FireTimeWithTimeInterval the
//   full interval, and ResetTimeStampForKey queues the key (its offset is dropped) until ready.
// - A key that was never stamped counts as long run out: ElapsedTimeForKey gives the device time
//   itself, so FireTimeWithTimeInterval gives 0.
// - The device time is held to the highest value seen at any start-up, so setting the device
//   clock back does not move timers back.
//
// Name resolution and the UDP exchange run on a worker thread, one host at a time; each result is
// picked up by a routine on the main thread, which tries the next host one frame later. All the
// public operations are main-thread only.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "platform/CVSingleton.h"

namespace kx {
class IClock;
class ProtectedStore;
}  // namespace kx

namespace CV {

class TimeServerQuery;

class TimeManager : public CVSingleton<TimeManager> {
public:
    TimeManager();
    ~TimeManager() override;

    // Receive time-out of one server in milliseconds.
    static constexpr int SERVER_TIMEOUT = 200;
    // Remote keys: use the servers at all, and the two server lists (host names, or host:port,
    // separated by spaces). Only the second list ("A") is asked; both get defaults.
    static constexpr const char* kUseServerTime = "tm.UseServerTime";
    static constexpr const char* kNtpServersI = "tm.NtpServersI";
    static constexpr const char* kNtpServersA = "tm.NtpServersA";
    // Protected-store keys: the highest device time seen at a start-up, and the prefix of the
    // stamps ("lumo.tm.kts" + timer key).
    static constexpr const char* kDeviceTime = "lumo.tm.kdt";
    static constexpr const char* kDeviceTimestamp = "lumo.tm.kts";

    // The default server lists, from the app settings ("ntp.iosList", "ntp.androidList").
    static std::string IOS_NTP_LIST();
    static std::string ANDROID_NTP_LIST();

    // The hosts start-up asks, in order: the remote text "tm.NtpServersA" split at spaces (empty
    // names from runs of spaces dropped). Registers the remote defaults if they are not yet.
    static std::vector<std::string> ServerHosts();

    // Raised once, on the main thread, when start-up has finished; carries the service.
    static inline kx::Event<TimeManager*> OnTimeManagerUpdated;

    // Call before Initialize to choose the clock and the store (both must outlive the service; null
    // keeps the default). Defaults: the system clock, and a protected store at
    // <data dir>/protected.db under the secret "protected.secret" of the app settings. Without a
    // store (it cannot be opened) stamps are not kept and the device-time mark reads 0.
    void Configure(kx::IClock* clock, kx::ProtectedStore* store);

    // Starts start-up; ignored while one is in progress. Ready once, at the earliest in the call
    // itself (servers off or no servers listed), else after one frame per host asked at least.
    void Initialize();
    bool IsReady() const { return _timeManagerUpdated; }
    // Device Unix time now + the server delta.
    int CurrentTime();
    // CurrentTime() / 86400, rounded down.
    int CurrentDay();

    // Ready: stamp of `key` = CurrentTime() - offset (positive dates back, negative forward), kept
    // at once. Not ready: `key` is queued and stamped with the trusted time at readiness.
    void ResetTimeStampForKey(const std::string& key, int offset = 0);
    // -1 when not ready; the device time (no delta) when `key` has no stamp; else CurrentTime() -
    // stamp, negative while the stamp lies ahead.
    int ElapsedTimeForKey(const std::string& key);
    // Seconds left of a timer of `timeInterval` started at the stamp of `key`: the full interval
    // while the elapsed time is negative, 0 once it has run out (or was never stamped).
    int FireTimeWithTimeInterval(int timeInterval, const std::string& key);
    // Adds `timeInterval` to the stamp of `key`, if it has one.
    void ShiftTimestampForKey(int timeInterval, const std::string& key);
    bool HasKey(const std::string& key);
    void RemoveKey(const std::string& key);

    // Starts the server query routine (Initialize calls it); ignored while one runs.
    void ReadServerTime();
    // Diagnostic hook; writes nothing.
    static void DebugLog(const std::string& text);

    // Server time minus device time, fixed at start-up (seconds).
    int serverTimeDelta() const { return _serverTimeDelta; }
    bool isUpdating() const { return _timeManagerUpdating; }
    // The host that answered at start-up; empty when none did (or none was asked).
    const std::string& answeredHost() const { return answeredHost_; }

private:
    static void RegisterDefaults();
    kx::Routine ServerQueryRoutine();
    void FinishInitialize(long long serverTime, long long deviceTime);
    int DeviceTime();
    std::string StampKey(std::string_view key) const;
    kx::IClock& clock();
    kx::ProtectedStore* store();

    bool _timeManagerUpdated = false;
    bool _timeManagerUpdating = false;
    int _serverTimeDelta = 0;
    std::vector<std::string> _delayedResetKeys;

    kx::IClock* clock_ = nullptr;
    kx::ProtectedStore* store_ = nullptr;
    std::unique_ptr<kx::IClock> ownClock_;
    std::unique_ptr<kx::ProtectedStore> ownStore_;
    bool storeTried_ = false;
    std::string answeredHost_;
    std::unique_ptr<TimeServerQuery> query_;  // the host being asked, if any
    kx::RoutineHandle routine_;
};

}  // namespace CV

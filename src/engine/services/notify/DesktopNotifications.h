#pragma once
// Local reminders on the desktop. The phone platforms keep scheduled reminders in the system; a
// desktop has no such service, so reminders live in this process: they are shown while the game
// runs (in the background, as the profile schedules them on losing the focus and cancels them on
// regaining it) and are gone when it quits.
//
// Due times are wall-clock instants of the IClock, so a reminder "in two days" is not pushed back
// by the machine sleeping. A worker thread wakes at the next due time (at least once a second, so
// a clock that jumps is noticed) and hands due texts to the presenter; the main loop may be
// paused (a minimised window steps no frames) and reminders still come.
// Schedule, CancelAll and Poll are thread-safe.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/services/notify/LocalNotifications.h"

namespace kx {

class IClock;
class INotificationPresenter;

class DesktopNotifications final : public ILocalNotifications {
public:
    // Manual: no worker; due reminders are shown only by Poll (tests, with a FakeClock).
    enum class Mode { Worker, Manual };

    // `clock` and `presenter` must outlive this object.
    DesktopNotifications(IClock& clock, INotificationPresenter& presenter, Mode mode = Mode::Worker);
    ~DesktopNotifications() override;
    DesktopNotifications(const DesktopNotifications&) = delete;
    DesktopNotifications& operator=(const DesktopNotifications&) = delete;

    bool Schedule(std::int64_t fireAfterSeconds, std::string_view text) override;
    void CancelAll() override;
    // A desktop asks no permission: always true.
    bool RequestPermission() override { return true; }

    // Shows every reminder that is due now, in due order; returns how many.
    int Poll();
    std::size_t pending() const;

private:
    struct Reminder {
        std::int64_t dueMillis;
        std::uint64_t order;  // keeps reminders due at the same instant in scheduling order
        std::string text;
    };
    std::vector<std::string> TakeDue(std::int64_t nowMillis);
    void Run();

    IClock& clock_;
    INotificationPresenter& presenter_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Reminder> reminders_;
    std::uint64_t nextOrder_ = 0;
    bool stopping_ = false;
    std::thread worker_;  // last: starts once everything it reads exists
};

}  // namespace kx

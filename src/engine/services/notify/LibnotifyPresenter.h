#pragma once
// Shows reminders through the desktop's notification service (libnotify over the session bus).
// Where there is no such service (no session bus, no notification daemon: CI, a bare console)
// each reminder is written to the log instead, as "notification: <text>", after one warning that
// says why. The bus calls run on a worker thread of this object, so Show never holds up a frame.
// Thread-safe.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "engine/services/notify/NotificationPresenter.h"

namespace kx {

class LibnotifyPresenter final : public INotificationPresenter {
public:
    explicit LibnotifyPresenter(std::string appName = "Kestrix");
    // Shows (or logs) what was handed over first: a reminder is never dropped unseen.
    ~LibnotifyPresenter() override;
    LibnotifyPresenter(const LibnotifyPresenter&) = delete;
    LibnotifyPresenter& operator=(const LibnotifyPresenter&) = delete;

    // Returns at once; the text is shown or logged on the worker.
    void Show(std::string_view text) override;
    // Waits until every text handed over so far has been shown or logged.
    void Flush();

    // Whether there is a session bus to ask: $DBUS_SESSION_BUS_ADDRESS, else $XDG_RUNTIME_DIR/bus.
    // Without one nothing is tried (so no bus is launched on the player's behalf).
    static bool SessionBusConfigured();

private:
    void Run();
    void Present(const std::string& text);
    void Fallback(const std::string& text, const std::string& reason);

    std::string appName_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::string> queue_;
    bool presenting_ = false;
    bool stopping_ = false;
    // Worker only:
    bool initialized_ = false;
    bool warned_ = false;
    std::thread worker_;  // last: starts once everything it reads exists
};

}  // namespace kx

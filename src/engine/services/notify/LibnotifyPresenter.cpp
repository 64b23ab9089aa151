/*
 * Hands reminder texts from the calling threads to one worker, which shows or logs them in the
 * order they came. Show queues a text; Run takes the texts one by one and gives each to Present,
 * which turns to Fallback when any step of showing it fails. The mutex guards the queue and both
 * state flags, and one condition variable announces new work, finished work and stopping.
 */
#include "engine/services/notify/LibnotifyPresenter.h"

#include <libnotify/notify.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/Logger.h"

namespace kx {

LibnotifyPresenter::LibnotifyPresenter(std::string appName) : appName_(std::move(appName)) {
    worker_ = std::thread([this] { Run(); });
}

LibnotifyPresenter::~LibnotifyPresenter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    // The join comes before the uninit: Run first empties the queue, and once it has ended
    // initialized_ can be read without the lock.
    worker_.join();
    if (initialized_) notify_uninit();
}

void LibnotifyPresenter::Show(std::string_view text) {
    {
        std::lock_guard lock(mutex_);
        queue_.emplace_back(text);
    }
    // Flush callers wait on the same variable as the worker, so waking just one thread could miss
    // the worker.
    changed_.notify_all();
}

void LibnotifyPresenter::Flush() {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough: the last text has left it while Present is still busy with it.
    changed_.wait(lock, [this] { return queue_.empty() && !presenting_; });
}

bool LibnotifyPresenter::SessionBusConfigured() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address != nullptr && *address != '\0') return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime == '\0') return false;
    std::error_code ec;
    return std::filesystem::is_socket(std::filesystem::path(runtime) / "bus", ec);
}

void LibnotifyPresenter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, and everything handed over is done
        std::string text = std::move(queue_.front());
        queue_.pop_front();
        presenting_ = true;
        // Unlocked during the bus call, so Show can queue more meanwhile.
        lock.unlock();
        Present(text);
        lock.lock();
        presenting_ = false;
        changed_.notify_all();
    }
}

void LibnotifyPresenter::Present(const std::string& text) {
    if (!SessionBusConfigured()) {
        Fallback(text, "no session bus");
        return;
    }
    // A failed start leaves the flag false, so the next text tries again.
    if (!initialized_) {
        if (!notify_init(appName_.c_str())) {
            Fallback(text, "the notification library did not start");
            return;
        }
        initialized_ = true;
    }
    NotifyNotification* note = notify_notification_new(appName_.c_str(), text.c_str(), nullptr);
    if (note == nullptr) {
        Fallback(text, "the notification could not be made");
        return;
    }
    GError* error = nullptr;
    const bool shown = notify_notification_show(note, &error);
    // Copied out, because the message is freed with the error.
    std::string reason = error != nullptr && error->message != nullptr ? error->message : "refused";
    if (error != nullptr) g_error_free(error);
    g_object_unref(G_OBJECT(note));
    if (!shown) Fallback(text, reason);
}

void LibnotifyPresenter::Fallback(const std::string& text, const std::string& reason) {
    if (!warned_) {
        warned_ = true;
        Logger::Warning("notifications: no desktop notification service (" + reason + "); reminders go to the log");
    }
    Logger::Info("notification: " + text);
}

}  // namespace kx

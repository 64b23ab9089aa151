/*
 * Holds reminders in memory and shows each once the wall clock reaches its due time. Schedule adds
 * to the list and wakes the worker, which sleeps until the earliest due time, takes out what is
 * due and presents it. In Manual mode Poll does that work on the caller's thread. The mutex guards
 * the list, the order counter and the stop flag, and is released while texts are shown.
 */
#include "engine/services/notify/DesktopNotifications.h"

#include <algorithm>
#include <chrono>
#include <limits>

#include "engine/services/notify/NotificationPresenter.h"
#include "engine/services/time/Clock.h"

namespace kx {
namespace {

// The worker looks at the clock at least this often: a wall clock can jump.
constexpr std::int64_t kMaxSleepMillis = 1000;

// Zero or negative delays are due at once; at 5000 ms, a delay of 3 s gives 8000. The division
// tests the range before the multiplication could overflow.
std::int64_t DueMillis(std::int64_t nowMillis, std::int64_t afterSeconds) {
    if (afterSeconds <= 0) return nowMillis;
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    if (afterSeconds > (kMax - nowMillis) / 1000) return kMax;  // far enough to never come
    return nowMillis + afterSeconds * 1000;
}

}  // namespace

DesktopNotifications::DesktopNotifications(IClock& clock, INotificationPresenter& presenter, Mode mode)
    : clock_(clock), presenter_(presenter) {
    if (mode == Mode::Worker) worker_ = std::thread([this] { Run(); });
}

DesktopNotifications::~DesktopNotifications() {
    {
        std::lock_guard lock(mutex_);
        // Changed under the mutex so the worker cannot miss it between testing the flag and going
        // to sleep.
        stopping_ = true;
    }
    wake_.notify_all();
    // The worker uses the other members, so it must end before they are destroyed. This waits for
    // a Show in progress; in Manual mode there is no thread to join.
    if (worker_.joinable()) worker_.join();
}

bool DesktopNotifications::Schedule(std::int64_t fireAfterSeconds, std::string_view text) {
    if (text.empty()) return false;
    const std::int64_t due = DueMillis(clock_.UtcNowMillis(), fireAfterSeconds);
    {
        std::lock_guard lock(mutex_);
        reminders_.push_back({due, nextOrder_++, std::string(text)});
    }
    // The new reminder may be due before the one the worker is sleeping towards.
    wake_.notify_all();
    return true;
}

void DesktopNotifications::CancelAll() {
    std::lock_guard lock(mutex_);
    // Texts already taken out by TakeDue are no longer in the list and are still shown. The worker
    // needs no wake, as it reads the list afresh after each sleep.
    reminders_.clear();
}

std::size_t DesktopNotifications::pending() const {
    std::lock_guard lock(mutex_);
    return reminders_.size();
}

// The caller must hold mutex_. Due reminders leave the list here, so each is handed out once, even
// with Poll and the worker both running.
std::vector<std::string> DesktopNotifications::TakeDue(std::int64_t nowMillis) {
    std::vector<Reminder> due;
    for (auto it = reminders_.begin(); it != reminders_.end();) {
        if (it->dueMillis <= nowMillis) {
            due.push_back(std::move(*it));
            it = reminders_.erase(it);
        } else {
            ++it;
        }
    }
    // The list is in scheduling order, which can differ from due order: 60 s scheduled first and
    // 10 s second must come out as 10, 60.
    std::sort(due.begin(), due.end(), [](const Reminder& a, const Reminder& b) {
        return a.dueMillis != b.dueMillis ? a.dueMillis < b.dueMillis : a.order < b.order;
    });
    std::vector<std::string> texts;
    texts.reserve(due.size());
    for (Reminder& r : due) texts.push_back(std::move(r.text));
    return texts;
}

int DesktopNotifications::Poll() {
    std::vector<std::string> texts;
    {
        std::lock_guard lock(mutex_);
        texts = TakeDue(clock_.UtcNowMillis());
    }
    // Outside the lock: a presenter may take its time, scheduling must not wait for it.
    for (const std::string& text : texts) presenter_.Show(text);
    return static_cast<int>(texts.size());
}

void DesktopNotifications::Run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        if (reminders_.empty()) {
            wake_.wait(lock, [this] { return stopping_ || !reminders_.empty(); });
            continue;
        }
        std::int64_t next = std::numeric_limits<std::int64_t>::max();
        for (const Reminder& r : reminders_) next = std::min(next, r.dueMillis);
        const std::int64_t now = clock_.UtcNowMillis();
        if (next > now) {
            // A reminder 5000 ms away gives a sleep of 1000, one 300 ms away a sleep of 300. Early
            // or spurious wakes do no harm, since the loop works everything out again.
            const std::int64_t sleep = std::min(next - now, kMaxSleepMillis);
            wake_.wait_for(lock, std::chrono::milliseconds(sleep));
            continue;
        }
        std::vector<std::string> texts = TakeDue(now);
        lock.unlock();
        for (const std::string& text : texts) presenter_.Show(text);
        // The list and stopping_ may have changed while unlocked, so nothing computed earlier is
        // reused after this.
        lock.lock();
    }
}

}  // namespace kx

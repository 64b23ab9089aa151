// Desktop reminders: due order on a fake clock, the worker on the real one, and the log fallback
// where no notification service can be reached.
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Logger.h"
#include "engine/services/notify/DesktopNotifications.h"
#include "engine/services/notify/LibnotifyPresenter.h"
#include "engine/services/notify/NotificationPresenter.h"
#include "engine/services/time/Clock.h"
#include "support/TempDir.h"

namespace kx {
namespace {

// Keeps the shown texts in order so a test can compare them. With a worker running, Show may come
// from another thread than Take and WaitFor, so all three hold mutex_ while they touch shown_.
class RecordingPresenter final : public INotificationPresenter {
public:
    void Show(std::string_view text) override {
        std::lock_guard lock(mutex_);
        shown_.emplace_back(text);
        changed_.notify_all();
    }
    std::vector<std::string> Take() {
        std::lock_guard lock(mutex_);
        // Hands the list over and leaves an empty one, so each check sees only what was shown
        // since the Take before it.
        return std::exchange(shown_, {});
    }
    // Bounded, so a broken worker fails the test instead of hanging it.
    bool WaitFor(std::size_t count) {
        std::unique_lock lock(mutex_);
        // The condition is tested before the first wait, so a Show that ran before this call still
        // counts. False means that 20 seconds passed with fewer than count texts.
        return changed_.wait_for(lock, std::chrono::seconds(20), [&] { return shown_.size() >= count; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> shown_;
};

TEST(DesktopNotifications, RemindersComeWhenDueInDueOrderAndCancelDropsThem) {
    FakeClock clock(1'700'000'000'000);
    RecordingPresenter shown;
    // In Manual mode the test calls Poll itself, so what is shown depends only on the fake clock
    // and not on thread timing.
    DesktopNotifications notes(clock, shown, DesktopNotifications::Mode::Manual);
    EXPECT_FALSE(notes.Schedule(5, "")) << "an empty text is refused";
    notes.Schedule(60, "b");
    notes.Schedule(10, "a");
    notes.Schedule(60, "c");
    // This many seconds, turned into milliseconds and added to the current time, does not fit in
    // 64 bits. A plain sum would wrap and could look long overdue, so the text must still be
    // pending after all the others were shown.
    notes.Schedule(std::numeric_limits<std::int64_t>::max(), "never");
    // A negative delay counts as due at once: the first Poll shows this text although it was
    // scheduled last.
    notes.Schedule(-30, "now");
    EXPECT_EQ(notes.Poll(), 1);
    EXPECT_EQ(shown.Take(), std::vector<std::string>{"now"});
    // One millisecond short of the 10 seconds for "a". The next step of 1 ms lands exactly on its
    // due time, which must already count as due.
    clock.AdvanceMillis(9'999);
    EXPECT_EQ(notes.Poll(), 0);
    clock.AdvanceMillis(1);
    notes.Poll();
    EXPECT_EQ(shown.Take(), std::vector<std::string>{"a"});
    // Two days, far past the 60 seconds of "b" and "c", so one Poll has to show both, and still
    // not "never".
    clock.AdvanceMillis(2 * 86'400'000LL);
    notes.Poll();
    EXPECT_EQ(shown.Take(), (std::vector<std::string>{"b", "c"})) << "same due time: scheduling order";
    // Of the five accepted reminders four were shown, so "never" is left. The refused empty text
    // takes no place.
    EXPECT_EQ(notes.pending(), 1u);
    notes.Schedule(1, "cancelled");
    // Drops "never" as well as the new one, which is why pending() ends at 0 and not at 1.
    notes.CancelAll();
    clock.AdvanceMillis(5'000);
    EXPECT_EQ(notes.Poll(), 0);
    EXPECT_EQ(notes.pending(), 0u);
    EXPECT_TRUE(notes.RequestPermission());
}

TEST(DesktopNotifications, TheWorkerShowsDueRemindersWithoutBeingPolled) {
    SystemClock clock;
    RecordingPresenter shown;
    DesktopNotifications notes(clock, shown);
    // The far reminder goes in first, so the worker may already be waiting for it when the second
    // arrives. It has to turn to the earlier one instead of sleeping out the hour.
    notes.Schedule(3600, "later");
    notes.Schedule(0, "due");
    ASSERT_TRUE(shown.WaitFor(1));
    EXPECT_EQ(shown.Take(), std::vector<std::string>{"due"});
    EXPECT_EQ(notes.pending(), 1u);
}  // destroying it with a reminder pending stops the worker

// Sets (or, with null, removes) an environment variable for one scope.
class EnvScope {
public:
    // Only the pointer to the name is kept, so it must outlive the scope, as a string literal
    // does. The old value is copied, because setenv may invalidate what getenv returned.
    EnvScope(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    // An unset variable and an empty one are different states: old_ without a value means the
    // variable did not exist, so it is removed again rather than set to "".
    ~EnvScope() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(LibnotifyPresenter, WithoutANotificationServiceEveryReminderIsLoggedAfterOneWarning) {
    TempDir runtime;  // no "bus" socket in it
    struct Case {
        const char* name;
        const char* busAddress;
    };
    const Case cases[] = {
        {"no session bus at all", nullptr},
        {"a session bus that is not there", "unix:path=/nonexistent/kestrix-test-bus"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnvScope bus("DBUS_SESSION_BUS_ADDRESS", c.busAddress);
        // With no bus address set, a D-Bus client may look for a socket named "bus" in this
        // directory. Pointing it at an empty one keeps the first case from reaching the desktop of
        // whoever runs the test.
        EnvScope dir("XDG_RUNTIME_DIR", runtime.path().c_str());
        LogCapture log;
        {
            LibnotifyPresenter presenter;
            presenter.Show("Free Box is ready! Check what\u2019s inside!");
            presenter.Show("Come back and get your free gift!");
            // The two checks below come right after this call and rely on it to wait until both
            // texts have been dealt with.
            presenter.Flush();
            EXPECT_TRUE(log.Contains("notification: Free Box is ready! Check what\u2019s inside!"));
            EXPECT_TRUE(log.Contains("notification: Come back and get your free gift!"));
            // No Flush follows, so the destructor at the end of this block has to get the text
            // out.
            presenter.Show("handed over just before the end");
        }
        EXPECT_TRUE(log.Contains("notification: handed over just before the end")) << "never dropped unseen";
        int warnings = 0;
        // The comparison adds 1 or 0. Three texts went to the log, yet only one warning may be
        // there, so it is given per presenter and not per text.
        for (const auto& line : log.Lines()) warnings += line.level == LogLevel::Warning;
        EXPECT_EQ(warnings, 1);
    }
}

}  // namespace
}  // namespace kx
